#pragma once
// The sound card, through SDL: float stereo, one short period per callback, in which the
// mixer renders straight into SDL's buffer.

#include <cstdint>
#include <memory>

#include "media/Output.h"

namespace media {

class Mixer;

class SdlOutput final : public Output {
 public:
  // Opens the default output device, paused; nullptr when none opens.
  static std::unique_ptr<SdlOutput> open(int rate, int periodFrames);
  ~SdlOutput() override;

  // Starts the callback; `mixer` must be made for rate() and outlive the output.
  void start(Mixer& mixer);
  int rate() const override { return rate_; }
  int periodFrames() const override { return period_; }

 private:
  SdlOutput() = default;
  static void callback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;
  int rate_ = 0;
  int period_ = 0;
  Mixer* mixer_ = nullptr;
};

}  // namespace media
