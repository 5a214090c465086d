/*
 * Feeds the default input into the caller's recording: open() gives SDL the object's address,
 * SDL's audio thread calls back with samples, and destruction closes the device. The recording
 * must outlive the object.
 */
#include "media/SdlCapture.h"

#include <SDL.h>

#include "media/MediaLog.h"
#include "media/Recording.h"
#include "media/SdlAudio.h"

namespace media {

std::unique_ptr<SdlCapture> SdlCapture::open(int rate, Recording& into) {
  if (!initSdlAudio()) return nullptr;
  std::unique_ptr<SdlCapture> in(new SdlCapture);
  in->into_ = &into;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlCapture::callback;
  want.userdata = in.get();
  in->device_ = SDL_OpenAudioDevice(nullptr, 1, &want, nullptr, 0);  // SDL converts to ours
  if (in->device_ == 0) {
    qCDebug(lcMedia, "sdl: no input device: %s", SDL_GetError());
    return nullptr;
  }
  // SDL opens a device paused, so no callback runs before this.
  SDL_PauseAudioDevice(in->device_, 0);
  return in;
}

SdlCapture::~SdlCapture() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlCapture::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* in = static_cast<SdlCapture*>(self);
  // One channel of 4-byte floats: 2048 bytes are 512 samples.
  in->into_->write(reinterpret_cast<const float*>(stream), bytes / int(sizeof(float)));
}

}  // namespace media
