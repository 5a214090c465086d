#include "media/SynthLibrary.h"

#include <QLibrary>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

#include "media/MediaLog.h"

namespace media {
namespace {

// The version is the library's own, as in its file name, not FluidSynth's (2.2 and later
// are libfluidsynth.so.3): only that one has the functions as fluidsynth.h declares them.
struct LibraryName {
  const char* file;
  int version;  // -1: none in the name
};
#if defined(Q_OS_WIN)
constexpr LibraryName systemLibrary{"libfluidsynth-3", -1};
#else
constexpr LibraryName systemLibrary{"fluidsynth", 3};
#endif

std::unique_ptr<SynthLibrary> resolve(QLibrary& library) {
  if (!library.load()) {
    qCWarning(lcMedia, "fluidsynth: %s; tunes will be silent", qUtf8Printable(library.errorString()));
    return nullptr;
  }
  auto api = std::make_unique<SynthLibrary>();
  bool complete = true;
  const auto find = [&](auto& pointer, const char* name) {
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(library.resolve(name));
    if (pointer) return;
    qCWarning(lcMedia, "fluidsynth: %s has no %s; tunes will be silent",
              qUtf8Printable(library.fileName()), name);
    complete = false;
  };
#define TIKKO_SYNTH_RESOLVE(name) find(api->name, #name);
  TIKKO_SYNTH_FUNCTIONS(TIKKO_SYNTH_RESOLVE)
#undef TIKKO_SYNTH_RESOLVE
  if (!complete) return nullptr;  // the library stays loaded: unloading buys nothing here
  routeSynthLogs(*api);
  return api;
}

}  // namespace

const SynthLibrary* SynthLibrary::load(const QString& fileName) {
  // Every name tried, with what it gave; the entries live as long as the process.
  static std::mutex mutex;
  static std::map<QString, std::unique_ptr<SynthLibrary>> tried;
  const std::lock_guard lock(mutex);
  const auto known = tried.find(fileName);
  if (known != tried.end()) return known->second.get();
  const bool system = fileName.isEmpty();
  QLibrary library(system ? QString::fromLatin1(systemLibrary.file) : fileName, system ? systemLibrary.version : -1);
  return tried.emplace(fileName, resolve(library)).first->second.get();
}

}  // namespace media
