#pragma once
// For tests and benchmarks: the engine heard frame by frame. Each use...() hands the engine
// an output and a TestInput of this kind and keeps them at hand; pull() then lets that much
// time pass, for the mix and for the input alike, and returns what the output rendered.

#include <vector>

class TestAudio {
 public:
  // The mix as it is, every frame rendered: the output never rests (ManualOutput).
  static void useManualOutput(int sampleRate = 48000, int periodFrames = 256);
  // The output the program has without a sound card, stepped instead of paced by the clock:
  // it rests while nothing sounds, and renders nothing until a command wakes it.
  static void useRestingOutput(int sampleRate = 48000, int periodFrames = 256);

  // The next `frames` frames the output renders, interleaved stereo float, and as much of
  // the test input written into the recordings that run. Silence before any use...().
  static std::vector<float> pull(int frames);
  // What "record" records from now on, mono float at the output's rate; silence after it.
  static void setInput(std::vector<float> mono);
};
