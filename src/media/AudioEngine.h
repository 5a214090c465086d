#pragma once
// The one audio engine of the process: one output, one mixer, and the sources that render
// into it (decoded wave files, the MIDI sequencer, the recording). The windows never see
// it; they talk to MediaControl. Tests use the manual output to hear what was really mixed.

#include <QString>
#include <memory>
#include <vector>

namespace media {
class Recording;
class SynthPool;
class Voice;
}

class AudioEngine {
 public:
  static AudioEngine& instance();
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Tests: call before any device opens. The mix is rendered only when pull() asks for it,
  // and "record" reads the test input instead of a microphone.
  static void useManualOutput(int sampleRate = 48000, int periodFrames = 256);

  // Tests: the SoundFont that tunes opened from now on play with, instead of the system's
  // General MIDI one; an empty path goes back to the system's. A missing or broken file
  // leaves the tunes silent, still running their course.
  static void useSoundFont(const QString& path);
  // Tests: the FluidSynth library that tunes opened from now on are made with, by file name,
  // instead of the system's; an empty name goes back to the system's. One that cannot be
  // loaded, or lacks a function, leaves the tunes silent, still running their course.
  static void useSynthLibrary(const QString& fileName);

  // Manual output: renders the next `frames` frames of the mix, interleaved stereo float,
  // advancing every playing source and the recording by that much. With any other output
  // it returns silence and advances nothing.
  std::vector<float> pull(int frames);

  // Manual output: what "record" records, mono float at the output rate; silence after it.
  void setTestInput(std::vector<float> mono);

  int sampleRate() const;
  int periodFrames() const;

  // ---- For the devices (UI thread) ----

  // Opens the output if none is open yet: the devices call it at their first "open", so a
  // program that never plays never touches the sound card.
  void ensureOutput();
  // Hands a voice to the mixer, which plays it until it finishes; false (nothing happens)
  // when the mixer cannot take more. The engine keeps the voice alive while it plays.
  bool start(std::shared_ptr<media::Voice> voice);
  // A command changed a voice: an output resting while nothing changed takes up its clock.
  void wake();
  // Releases the voices that have finished playing, and moves everything that plays over to
  // the engine's own clock when the sound card has gone away. Cheap; called by the devices
  // at every command and status tick.
  void collect();
  // From now until stopRecording(), the default input (with the manual output: the test
  // input, from its beginning) is written into `recording`. Without an input nothing is.
  void startRecording(const std::shared_ptr<media::Recording>& recording);
  // Once it returns, nothing writes into `recording` any more.
  void stopRecording(const media::Recording* recording);
  // True while the output's thread sleeps because nothing has sounded for a while (tests
  // and diagnostics); the next start() or wake() ends it.
  bool outputResting() const;
  // The most frames the mixer asks a voice for at once.
  int blockFrames() const;
  // The synthesizers for tunes, made at the rate of the output.
  std::shared_ptr<media::SynthPool> synths();

 private:
  AudioEngine();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
