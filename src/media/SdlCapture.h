#pragma once
// The default input, through SDL, recording into a Recording while it is open.

#include <cstdint>
#include <memory>

namespace media {

class Recording;

class SdlCapture {
 public:
  // Opens the default input at `rate`, mono float, and starts it; nullptr when there is none.
  static std::unique_ptr<SdlCapture> open(int rate, Recording& into);
  ~SdlCapture();  // once it returns, nothing more is written into the recording

 private:
  SdlCapture() = default;
  static void callback(void* self, std::uint8_t* stream, int bytes);

  std::uint32_t device_ = 0;
  Recording* into_ = nullptr;
};

}  // namespace media
