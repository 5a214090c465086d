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
  const auto find = [&library](auto& pointer, const char* name) {
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(library.resolve(name));
    if (!pointer)
      qCWarning(lcMedia, "fluidsynth: %s has no %s; tunes will be silent",
                qUtf8Printable(library.fileName()), name);
    return pointer != nullptr;
  };
  // The library stays loaded when a function is missing: unloading it buys nothing.
#define TIKKO_SYNTH_RESOLVE(name) \
  if (!find(api->name, #name)) return nullptr;
  TIKKO_SYNTH_FUNCTIONS(TIKKO_SYNTH_RESOLVE)
#undef TIKKO_SYNTH_RESOLVE
  routeSynthLogs(*api);
  return api;
}

}  // namespace

const SynthLibrary* SynthLibrary::load(const QString& fileName) {
  // Every name tried, with what it gave. Never destroyed: the engine's synths are deleted
  // through these functions as the program exits, after local statics made later are gone.
  static std::mutex mutex;
  static auto& tried = *new std::map<QString, std::unique_ptr<SynthLibrary>>;
  const std::lock_guard lock(mutex);
  const auto known = tried.find(fileName);
  if (known != tried.end()) return known->second.get();
  const bool system = fileName.isEmpty();
  QLibrary library(system ? QString::fromLatin1(systemLibrary.file) : fileName,
                   system ? systemLibrary.version : -1);
  return tried.emplace(fileName, resolve(library)).first->second.get();
}

}  // namespace media
