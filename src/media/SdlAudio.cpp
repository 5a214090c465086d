#include "media/SdlAudio.h"

#include <SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cstdarg>
#include <cstdio>

#include "media/MediaLog.h"

namespace media {
namespace {

#if defined(__linux__)
// ALSA prints "cannot find card" and the like on stderr from inside SDL_OpenAudioDevice.
// Its error handler is set through the library SDL itself loads, found at run time, so we
// need neither ALSA's headers nor a link to it.
extern "C" void alsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  if (!lcMedia().isDebugEnabled()) return;
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  qCDebug(lcMedia, "alsa: %s:%d %s: %s (%d)", file, line, function, text, err);
}

void quietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;  // no ALSA on this system: nothing to quieten
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsaError);
  // The library stays loaded: SDL uses the same copy, and the handler lives in it.
}
#else
// ALSA and its messages are Linux's alone.
void quietAlsa() {}
#endif

void sdlLog(void*, int category, SDL_LogPriority priority, const char* message) {
  qCDebug(lcMedia, "sdl (%d/%d): %s", category, int(priority), message);
}

// Tried at most once until quitSdlAudio(): a machine without audio says so once.
enum class AudioState { NotTried, Up, Failed };
AudioState state = AudioState::NotTried;  // UI thread

}  // namespace

bool initSdlAudio() {
  static const bool prepared = [] {
    quietAlsa();
    SDL_LogSetOutputFunction(sdlLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return true;
  }();
  (void)prepared;
  if (state == AudioState::NotTried) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      qCDebug(lcMedia, "sdl: no audio: %s", SDL_GetError());
      state = AudioState::Failed;
    } else {
      qCDebug(lcMedia, "sdl: audio driver %s", SDL_GetCurrentAudioDriver());
      state = AudioState::Up;
    }
  }
  return state == AudioState::Up;
}

void quitSdlAudio() {
  if (state == AudioState::Up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state = AudioState::NotTried;
}

}  // namespace media
