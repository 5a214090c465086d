#pragma once
// The one audio engine of the process: one output, one input, one mixer, and the sources
// that render into it (decoded wave files, the MIDI sequencer, the recording). The windows
// never see it; they play through the sound service (media/Sounds.h) and its devices.
//
// The engine plays through the sound card and records from the default input, unless it
// was handed an output or an input of another kind first (useOutput(), useInput()): that is
// how the tests hear the mix and feed the recorder, with outputs and inputs of their own.

#include <QString>
#include <memory>
#include <vector>

namespace media {
class Input;
class Output;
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

  // The output the mix goes to from now on, in place of the sound card. Call it before any
  // device opens; an output at another rate than the last one drops whatever still plays.
  void useOutput(std::unique_ptr<media::Output> output);
  // The input "record" records from from now on, in place of the default one. Recordings
  // running on the old input end.
  void useInput(std::unique_ptr<media::Input> input);

  // The SoundFont that tunes opened from now on play with, instead of the system's
  // General MIDI one; an empty path goes back to the system's. A missing or broken file
  // leaves the tunes silent, still running their course.
  static void useSoundFont(const QString& path);
  // The FluidSynth library that tunes opened from now on are made with, by file name,
  // instead of the system's; an empty name goes back to the system's. One that cannot be
  // loaded, or lacks a function, leaves the tunes silent, still running their course.
  static void useSynthLibrary(const QString& fileName);

  int sampleRate() const;
  int periodFrames() const;

  // ---- For the devices (UI thread) ----

  // Opens the output if none is open yet: the devices call it at their first "open", so a
  // program that never plays never touches the sound card. It takes the card
  // openOutputAhead() opened, waiting for it if need be.
  void ensureOutput();
  // Starts opening the sound card on another thread, for the first ensureOutput(): a sound
  // server may take a while to answer. Does nothing when an output is open or opening.
  void openOutputAhead();
  // Hands a voice to the mixer, which plays it until it finishes; false (nothing happens)
  // when the mixer cannot take more. The engine keeps the voice alive while it plays.
  bool start(std::shared_ptr<media::Voice> voice);
  // A command changed a voice: an output resting while nothing changed takes up its clock.
  void wake();
  // Releases the voices that have finished playing, and moves everything that plays over to
  // the engine's own clock when the sound card has gone away. Cheap; called by the devices
  // at every command and status tick.
  void collect();
  // From now until stopRecording(), the input is written into `recording`. Without an
  // input nothing is.
  void startRecording(const std::shared_ptr<media::Recording>& recording);
  // Once it returns, nothing writes into `recording` any more.
  void stopRecording(const media::Recording* recording);
  // True while the output sleeps because nothing has sounded for a while (tests and
  // diagnostics); the next start() or wake() ends it.
  bool outputResting() const;
  // The most frames the mixer asks a voice for at once.
  int blockFrames() const;
  // The synthesizers for tunes, made at the rate of the output.
  std::shared_ptr<media::SynthPool> synths();

  // Ends every thread the engine and SDL started: recordings stop, the output closes, what
  // plays is dropped, the synthesizers' workers end (a tune still open keeps its synth) and
  // SDL's audio is shut down. The program calls it on its way out, before static objects are
  // destroyed. Afterwards the engine is as before its first use: the next sound opens the
  // output anew. Doing it twice does nothing more.
  void shutDown();

 private:
  AudioEngine();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
