#pragma once
// The output of tests and benchmarks that listen to every frame: nothing renders until
// pull() asks, and then exactly that much. It never rests, so what it hands out does not
// depend on the output waking; HeadlessOutput stepped is the one that rests.

#include <vector>

#include "media/Output.h"

namespace media {

class ManualOutput final : public Output {
 public:
  ManualOutput(int rate, int periodFrames) : rate_(rate), period_(periodFrames) {}

  int rate() const override { return rate_; }
  int periodFrames() const override { return period_; }
  void start(Mixer& mixer) override { mixer_ = &mixer; }

  // The next `frames` frames of the mix, interleaved stereo; silence before start().
  std::vector<float> pull(int frames);

 private:
  Mixer* mixer_ = nullptr;
  int rate_;
  int period_;
};

}  // namespace media
