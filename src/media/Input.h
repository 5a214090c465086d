#pragma once
// Where "record" takes its sound from: the default input through SDL (SdlInput), or the input
// AudioEngine::useInput() was handed (a test's samples). Several recordings may run at once,
// each with its own start.

namespace media {

class Recording;

class Input {
 public:
  virtual ~Input() = default;  // stops every recording still running
  // UI thread: from now until stop(into), what comes in is written into `into`, mono float
  // at `rate`. With nothing to record from, nothing is written.
  virtual void start(Recording& into, int rate) = 0;
  // UI thread: once it returns nothing writes into `into` any more. A recording that was
  // not started is left alone.
  virtual void stop(const Recording& into) = 0;
};

}  // namespace media
