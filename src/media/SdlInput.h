#pragma once
// The default input, through SDL: each recording opens the input device for itself while
// it runs (SDL converts to mono float at the engine's rate). Without an input device a
// recording gets nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "media/Input.h"

namespace media {

class SdlInput final : public Input {
 public:
  ~SdlInput() override;
  void start(Recording& into, int rate) override;
  void stop(const Recording& into) override;

 private:
  struct Stream {
    std::uint32_t device = 0;
    Recording* into = nullptr;
  };
  static void callback(void* stream, std::uint8_t* bytes, int length);
  static void close(Stream& stream);  // waits for the stream's last callback

  std::vector<std::unique_ptr<Stream>> streams_;  // SDL's thread sees each by its address
};

}  // namespace media
