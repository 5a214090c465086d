#pragma once
// Where the mix goes: the sound card (SdlOutput), a clock of our own when there is none
// (HeadlessOutput), or whatever output AudioEngine::useOutput() was handed (a test asking for
// the mix itself, or HeadlessOutput driven step by step). The engine makes the mixer at the
// output's rate and hands it over with start(); from then on the output calls
// Mixer::render(), one period at a time.

namespace media {

class Mixer;

class Output {
 public:
  virtual ~Output() = default;  // stops rendering before returning
  virtual int rate() const = 0;
  virtual int periodFrames() const = 0;
  // UI thread, once: render `mixer` from now on. It is made for rate() and outlives the output.
  virtual void start(Mixer& mixer) = 0;
  // UI thread: something was handed to the mixer; an output resting while idle resumes.
  virtual void wake() {}
  // UI thread: while busy (recording) the card's output never parks, whatever the mix. The
  // headless clock may rest all the same: nothing it renders is heard.
  virtual void setBusy(bool) {}
  // True while the output sleeps because nothing sounds.
  virtual bool parked() const { return false; }
  // UI thread: the device went away while open; the engine then moves what plays to a
  // clock of its own. Outputs that cannot go away never are.
  virtual bool lost() const { return false; }
};

}  // namespace media
