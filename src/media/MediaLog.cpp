// glib first: its headers do not compile after Qt's keyword macros.
#include <glib.h>
#include <fluidsynth.h>

#include "media/MediaLog.h"
#include "media/SynthLibrary.h"

#include <mutex>

Q_LOGGING_CATEGORY(lcMedia, "tikko.media", QtWarningMsg)

namespace media {
namespace {

// FluidSynth may log from the audio thread. Only its errors are warnings, on by default: it
// gives them when a SoundFont does not load, on the thread that loads it. Its other levels
// are off by default, a check only.
void fluidLog(int level, const char* message, void*) {
  if (level == FLUID_DBG) return;
  if (level <= FLUID_ERR) qCWarning(lcMedia, "fluidsynth: %s", message);
  else if (level == FLUID_WARN) qCInfo(lcMedia, "fluidsynth: %s", message);
  else qCDebug(lcMedia, "fluidsynth: %s", message);
}

void glibLog(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
  qCDebug(lcMedia, "%s: %s", domain ? domain : "glib", message);
}

}  // namespace

void routeLibraryLogs() {
  static std::once_flag once;
  std::call_once(once, [] { g_log_set_default_handler(glibLog, nullptr); });
}

void routeSynthLogs(const SynthLibrary& synth) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    synth.fluid_set_log_function(level, fluidLog, nullptr);
}

}  // namespace media
