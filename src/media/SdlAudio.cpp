/*
 * Starts and stops SDL's audio subsystem behind one remembered state: the first call to initialise
 * does the work, later ones return its outcome, and quitting clears it for another try.
 */
#include "media/SdlAudio.h"

#include <SDL.h>

#include "media/AlsaLog.h"
#include "media/MediaLog.h"

namespace media {
namespace {

void sdlLog(void*, int category, SDL_LogPriority priority, const char* message) {
  qCDebug(lcMedia, "sdl (%d/%d): %s", category, int(priority), message);
}

// Tried at most once until quitSdlAudio(): a machine without audio says so once.
enum class AudioState { NotTried, Up, Failed };
AudioState state = AudioState::NotTried;  // UI thread

}  // namespace

bool initSdlAudio() {
  // A function-local static runs this once per process, before SDL's audio first starts; a later
  // quit and restart does not repeat it.
  static const bool prepared = [] {
    routeAlsaMessages();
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

void endSdlOnThisThread() { SDL_TLSCleanup(); }

void quitSdlAudio() {
  // SDL counts subsystem starts, so only one that succeeded is paired with a quit.
  if (state == AudioState::Up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state = AudioState::NotTried;
}

}  // namespace media
