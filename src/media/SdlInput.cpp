/*
 * Runs a separate SDL input device for each start(): its Stream tells SDL's audio thread which
 * recording to write to, until stop() or the destructor closes the device. The recording must live
 * until then.
 */
#include "media/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "media/MediaLog.h"
#include "media/Recording.h"
#include "media/SdlAudio.h"

namespace media {

SdlInput::~SdlInput() {
  for (auto& s : streams_) close(*s);
}

void SdlInput::start(Recording& into, int rate) {
  if (!initSdlAudio()) return;
  auto stream = std::make_unique<Stream>();
  stream->into = &into;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlInput::callback;
  want.userdata = stream.get();
  stream->device = SDL_OpenAudioDevice(nullptr, 1, &want, nullptr, 0);  // SDL converts to ours
  if (stream->device == 0) {
    qCDebug(lcMedia, "sdl: no input device: %s", SDL_GetError());
    // Not in the list yet, so the stream is freed here and stop() will not find it.
    return;
  }
  SDL_PauseAudioDevice(stream->device, 0);
  streams_.push_back(std::move(stream));
}

void SdlInput::stop(const Recording& into) {
  const auto it = std::find_if(streams_.begin(), streams_.end(),
                               [&](const auto& s) { return s->into == &into; });
  if (it == streams_.end()) return;
  // Close before erasing: the erase frees the Stream that a running callback still reads.
  close(**it);
  streams_.erase(it);
}

void SdlInput::close(Stream& stream) {
  if (stream.device) SDL_CloseAudioDevice(stream.device);
  // With zero here, closing again does nothing.
  stream.device = 0;
}

void SdlInput::callback(void* stream, std::uint8_t* bytes, int length) {
  static_cast<Stream*>(stream)->into->write(reinterpret_cast<const float*>(bytes), length / int(sizeof(float)));
}

}  // namespace media
