#pragma once
// A source that renders into the mix: a wave being played, a tune, the recorder's input.
// The UI thread creates a voice and hands it to the engine; from then on only the audio
// thread calls mixInto(), until the voice says it is finished; the engine then gives it
// back to the UI thread, which deletes it. State the device reads is kept in atomics.

namespace media {

class Voice {
 public:
  virtual ~Voice() = default;
  // Audio thread: adds `frames` frames of interleaved stereo to `mix`. Returns false once
  // the voice has nothing more to give; it is then never called again. Must not allocate,
  // lock, log or throw.
  virtual bool mixInto(float* mix, int frames) = 0;
  // Audio thread, after mixInto(): true while the voice, left alone, renders silence and
  // changes nothing (a paused tune), so the output's clock may rest until told otherwise.
  virtual bool resting() const { return false; }
};

}  // namespace media
