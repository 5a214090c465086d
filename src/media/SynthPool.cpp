#include "media/SynthPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "media/SynthLibrary.h"

namespace media {
namespace {

constexpr const char* debianSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// FluidSynth's default gain is quiet next to the spoken sounds.
constexpr double synthGain = 0.6;

}  // namespace

SynthPool::SynthPool(int rate, QString soundFont, QString library)
    : rate_(rate), soundFont_(std::move(soundFont)), library_(std::move(library)) {}

SynthPool::~SynthPool() {
  for (fluid_synth_t* s : all_) fluid_->delete_fluid_synth(s);
  if (settings_) fluid_->delete_fluid_settings(settings_);
}

fluid_synth_t* SynthPool::take() {
  const std::lock_guard lock(mutex_);
  if (!idle_.empty()) {
    fluid_synth_t* s = idle_.back();
    idle_.pop_back();
    return s;
  }
  if (!fluid_) fluid_ = SynthLibrary::load(library_);
  if (!fluid_) return nullptr;
  const SynthLibrary& fl = *fluid_;
  if (!settings_) {
    settings_ = fl.new_fluid_settings();
    if (!settings_) return nullptr;
    fl.fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
    fl.fluid_settings_setnum(settings_, "synth.gain", synthGain);
    // Only the audio thread touches a synth once it plays, so FluidSynth need not lock.
    fl.fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    fl.fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    // Bounds the work of one period whatever the file asks for; a children's tune uses few.
    fl.fluid_settings_setint(settings_, "synth.polyphony", 64);
  }
  fluid_synth_t* s = fl.new_fluid_synth(settings_);
  if (!s) return nullptr;
  // A SoundFont that is missing or cannot be loaded leaves the synth silent.
  const auto load = [&fl, s](const QString& path) {
    return QFileInfo(path).isFile() && fl.fluid_synth_sfload(s, QFile::encodeName(path).constData(), 1) != FLUID_FAILED;
  };
  if (!soundFont_.isEmpty()) {
    load(soundFont_);
  } else {
    char* fluidDefault = nullptr;  // FluidSynth's own string: not ours to free
    fl.fluid_settings_getstr_default(settings_, "synth.default-soundfont", &fluidDefault);
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    for (const QString& path : soundFontSearch(programDir, QString::fromLocal8Bit(fluidDefault)))
      if (load(path)) break;
  }
  all_.push_back(s);
  return s;
}

QStringList SynthPool::soundFontSearch(const QString& programDir, const QString& fluidDefault) {
  QStringList search;
  if (!programDir.isEmpty()) {
    const QDir dir(programDir);
    for (const QString& name : dir.entryList({QStringLiteral("*.sf2")}, QDir::Files, QDir::Name))
      search << dir.filePath(name);
  }
  for (const char* path : debianSoundFonts) search << QString::fromLatin1(path);
  if (!fluidDefault.isEmpty()) search << fluidDefault;
  return search;
}

void SynthPool::give(fluid_synth_t* synth) {
  if (!synth) return;
  const SynthLibrary& fl = *fluid_;  // loaded: it made the synth
  // After a reset the voices still release and the reverb still rings for a while: let it
  // ring out here (a few milliseconds of work), so that a reused synth starts silent.
  fl.fluid_synth_system_reset(synth);
  constexpr int block = 1024;
  float scratch[2 * block];
  for (int rendered = 0; rendered < 3 * rate_; rendered += block) {
    fl.fluid_synth_write_float(synth, block, scratch, 0, 2, scratch, 1, 2);
    float level = 0;
    for (float x : scratch) level = std::max(level, std::fabs(x));
    if (level < 1e-5f && fl.fluid_synth_get_active_voice_count(synth) == 0) break;
  }
  const std::lock_guard lock(mutex_);
  idle_.push_back(synth);
}

}  // namespace media
