#pragma once
// The one audio engine of the process: one output, one mixer, and the sources that render
// into it (decoded wave files, the MIDI sequencer, the recording). The windows never see
// it; they talk to MediaControl. Tests use the manual output to hear what was really mixed.

#include <vector>

class AudioEngine {
 public:
  static AudioEngine& instance();

  // Tests: call before any device opens. The mix is rendered only when pull() asks for it,
  // and "record" reads the test input instead of a microphone.
  static void useManualOutput(int sampleRate = 48000, int periodFrames = 256);

  // Manual output: renders the next `frames` frames of the mix, interleaved stereo float,
  // advancing every playing source and the recording by that much.
  std::vector<float> pull(int frames);

  // Manual output: what "record" records, mono float at the output rate; silence after it.
  void setTestInput(std::vector<float> mono);

  int sampleRate() const;
  int periodFrames() const;
};
