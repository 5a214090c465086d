#include "media/SynthPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "media/HeapTrim.h"
#include "media/SynthLibrary.h"
#include "media/ThreadName.h"

namespace media {
namespace {

// One synth plays the tune, the other is the spare the next tune starts on while the
// first is rung out. More are made only when more tunes play at once.
constexpr std::size_t sparedUpTo = 2;

constexpr const char* debianSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// FluidSynth's default gain is quiet next to the spoken sounds.
constexpr double synthGain = 0.6;

}  // namespace

SynthPool::SynthPool(int rate, QString soundFont, QString library)
    : rate_(rate),
      soundFont_(std::move(soundFont)),
      library_(std::move(library)),
      programDir_(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString()) {}

SynthPool::~SynthPool() {
  endWorker();
  for (fluid_synth_t* s : all_) fluid_->delete_fluid_synth(s);
  if (settings_) fluid_->delete_fluid_settings(settings_);
}

const SynthLibrary* SynthPool::functions() const {
  const std::lock_guard lock(mutex_);
  return fluid_;
}

void SynthPool::endWorker() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();  // rings out what it was given first
  const std::lock_guard lock(mutex_);
  makeWanted_ = false;  // nobody is left to make it: take() must not wait for it
  changed_.notify_all();
}

void SynthPool::startWorker() {
  if (worker_.joinable() || quit_) return;
  worker_ = std::thread([this] {
    nameThisThread("tikko-synths");
    work();
  });
}

void SynthPool::prepare() {
  const std::lock_guard lock(mutex_);
  if (quit_ || !all_.empty() || making_ > 0 || makeWanted_ || (fluidTried_ && !fluid_)) return;
  makeWanted_ = true;
  startWorker();
  changed_.notify_all();
}

fluid_synth_t* SynthPool::take() {
  std::unique_lock lock(mutex_);
  // A synth the worker is making or ringing out is ready sooner than a new one.
  changed_.wait(lock, [&] { return !idle_.empty() || (making_ == 0 && !makeWanted_ && toRingOut_.empty()); });
  fluid_synth_t* s = nullptr;
  if (!idle_.empty()) {
    s = idle_.back();
    idle_.pop_back();
  } else {
    lock.unlock();
    s = make();
    lock.lock();
    if (!s) return nullptr;
    all_.push_back(s);
  }
  // Tunes are in use: the next click may come while this one still plays.
  if (!quit_ && idle_.empty() && toRingOut_.empty() && all_.size() < sparedUpTo) {
    makeWanted_ = true;
    startWorker();
    changed_.notify_all();
  }
  return s;
}

void SynthPool::give(fluid_synth_t* synth) {
  if (!synth) return;
  std::unique_lock lock(mutex_);
  if (quit_) {  // no worker any more
    lock.unlock();
    ringOut(synth);
    lock.lock();
    idle_.push_back(synth);
    changed_.notify_all();
    return;
  }
  toRingOut_.push_back(synth);
  makeWanted_ = false;  // this one will do as the spare
  startWorker();
  changed_.notify_all();
}

// Loads what is missing and makes a synth; the SoundFont is read here, the slow part.
fluid_synth_t* SynthPool::make() {
  const SynthLibrary* fl = nullptr;
  fluid_settings_t* settings = nullptr;
  {
    const std::lock_guard lock(mutex_);
    if (!fluidTried_) {
      fluid_ = SynthLibrary::load(library_);
      fluidTried_ = true;
    }
    fl = fluid_;
    if (fl && !settings_) {
      settings_ = fl->new_fluid_settings();
      if (settings_) {
        fl->fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
        fl->fluid_settings_setnum(settings_, "synth.gain", synthGain);
        // Only the audio thread touches a synth once it plays, so FluidSynth need not lock.
        fl->fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
        fl->fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        // Bounds the work of one period whatever the file asks for; a children's tune uses few.
        fl->fluid_settings_setint(settings_, "synth.polyphony", 64);
      }
    }
    settings = settings_;
  }
  if (!fl || !settings) return nullptr;
  fluid_synth_t* s = fl->new_fluid_synth(settings);
  if (!s) return nullptr;
  // A SoundFont that is missing or cannot be loaded leaves the synth silent.
  const auto load = [fl, s](const QString& path) {
    return QFileInfo(path).isFile() && fl->fluid_synth_sfload(s, QFile::encodeName(path).constData(), 1) != FLUID_FAILED;
  };
  if (!soundFont_.isEmpty()) {
    load(soundFont_);
  } else {
    char* fluidDefault = nullptr;  // FluidSynth's own string: not ours to free
    fl->fluid_settings_getstr_default(settings, "synth.default-soundfont", &fluidDefault);
    for (const QString& path : soundFontSearch(programDir_, QString::fromLocal8Bit(fluidDefault)))
      if (load(path)) break;
  }
  // Reading the SoundFont leaves a few MiB of freed parse buffers behind in the heap.
  giveBackFreedHeap();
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

// After a reset the voices still release and the reverb still rings for a while: let it ring
// out (a few milliseconds of work), so that a reused synth starts silent.
void SynthPool::ringOut(fluid_synth_t* synth) {
  const SynthLibrary& fl = *fluid_;  // loaded: it made the synth
  fl.fluid_synth_system_reset(synth);
  constexpr int block = 1024;
  float scratch[2 * block];
  for (int rendered = 0; rendered < 3 * rate_; rendered += block) {
    fl.fluid_synth_write_float(synth, block, scratch, 0, 2, scratch, 1, 2);
    float level = 0;
    for (float x : scratch) level = std::max(level, std::fabs(x));
    if (level < 1e-5f && fl.fluid_synth_get_active_voice_count(synth) == 0) break;
  }
}

void SynthPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return quit_ || makeWanted_ || !toRingOut_.empty(); });
    if (!toRingOut_.empty()) {
      fluid_synth_t* s = toRingOut_.back();
      toRingOut_.pop_back();
      ++making_;
      lock.unlock();
      ringOut(s);
      lock.lock();
      --making_;
      idle_.push_back(s);
      changed_.notify_all();
      continue;
    }
    if (quit_) break;
    makeWanted_ = false;
    ++making_;
    lock.unlock();
    fluid_synth_t* s = make();
    lock.lock();
    --making_;
    if (s) {
      all_.push_back(s);
      idle_.push_back(s);
    }
    changed_.notify_all();
  }
}

}  // namespace media
