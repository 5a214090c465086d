#pragma once
// Where the mix goes: the sound card through SDL, or a headless clock when there is none.
// Each output calls Mixer::render() on a thread of its own, one period at a time.

namespace media {

class Output {
 public:
  virtual ~Output() = default;  // stops the output's thread before returning
  virtual int rate() const = 0;
  virtual int periodFrames() const = 0;
  // UI thread: something was handed to the mixer; an output resting while idle resumes.
  virtual void wake() {}
  // UI thread: while busy (recording) the output never rests, whatever the mix.
  virtual void setBusy(bool) {}
  // True while the output's thread sleeps because nothing sounds.
  virtual bool parked() const { return false; }
};

}  // namespace media
