#pragma once
// The input of tests: samples handed in beforehand, mono float at the engine's rate, that
// each recording hears from their beginning, and silence after their end. Time passes only
// when the test says so (advance()), as it does for ManualOutput and HeadlessOutput stepped.
// Like a microphone's thread it only writes: room for the recording is the device's to make.

#include <cstddef>
#include <vector>

#include "media/Input.h"

namespace media {

class TestInput final : public Input {
 public:
  void setSamples(std::vector<float> mono) { samples_ = std::move(mono); }

  void start(Recording& into, int rate) override;
  void stop(const Recording& into) override;

  // Writes the next `frames` frames into every recording that runs.
  void advance(int frames);

 private:
  struct Listener {
    Recording* into;
    std::size_t at;  // of samples_
  };
  std::vector<float> samples_;
  std::vector<Listener> listeners_;
  std::vector<float> slice_;
};

}  // namespace media
