#include "media/SdlOutput.h"

#include <SDL.h>

#include <cstring>

#include "media/MediaLog.h"
#include "media/Mixer.h"
#include "media/SdlAudio.h"

namespace media {

std::unique_ptr<SdlOutput> SdlOutput::open(int rate, int periodFrames) {
  if (!initSdlAudio()) return nullptr;
  std::unique_ptr<SdlOutput> out(new SdlOutput);
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = Uint16(periodFrames);
  want.callback = &SdlOutput::callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // Mixing at the card's own rate spares SDL a second conversion; the format stays ours.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (out->device_ == 0) {
    qCDebug(lcMedia, "sdl: no output device: %s", SDL_GetError());
    return nullptr;
  }
  out->rate_ = have.freq;
  out->period_ = have.samples;
  qCDebug(lcMedia, "sdl: output %d Hz, %d frames a period", out->rate_, out->period_);
  return out;
}

SdlOutput::~SdlOutput() {
  if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
}

void SdlOutput::start(Mixer& mixer) {
  SDL_LockAudioDevice(device_);
  mixer_ = &mixer;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlOutput*>(self);
  const int frames = bytes / int(2 * sizeof(float));
  if (!out->mixer_) {
    std::memset(stream, 0, std::size_t(bytes));
    return;
  }
  out->mixer_->render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace media
