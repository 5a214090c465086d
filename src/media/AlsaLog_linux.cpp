#include "media/AlsaLog.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "media/MediaLog.h"

namespace media {
namespace {

// ALSA's error handler is set through the library SDL itself loads, found at run time, so we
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

}  // namespace

void routeAlsaMessages() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;  // no ALSA on this system: nothing to quieten
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsaError);
  // The library stays loaded: SDL uses the same copy, and the handler lives in it.
}

}  // namespace media
