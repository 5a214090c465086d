#include "media/MediaControl.h"

#include <QHBoxLayout>
#include <QMetaMethod>
#include <QPushButton>
#include <QTimer>
#include <array>

#include "media/AudioEngine.h"
#include "media/Clip.h"
#include "media/ClipPrefetch.h"
#include "media/MidiFile.h"
#include "media/Recording.h"
#include "media/SynthPool.h"
#include "media/TuneVoice.h"
#include "media/WavFile.h"
#include "media/WaveVoice.h"

namespace {

enum class Kind { Closed, Wave, Sequencer };

int framesToMs(std::int64_t frames, int rate) { return rate > 0 ? int(frames * 1000 / rate) : 0; }

}  // namespace

struct MediaControl::Impl {
  explicit Impl(MediaControl* owner)
      : self(owner), status(new QTimer(owner)), roomTimer(new QTimer(owner)) {
    status->setObjectName(QStringLiteral("StatusTimer"));
    roomTimer->setInterval(500);
    QObject::connect(roomTimer, &QTimer::timeout, owner, [this] {
      if (recording) recording->prepare();
    });
  }

  MediaControl* self;
  QPushButton* play = nullptr;
  QPushButton* record = nullptr;
  QTimer* status;  // owned by the device; runs only while StatusUpdate has a receiver
  Kind kind = Kind::Closed;

  // A wave device: the decoded sound, and where the next "play" starts. "play" starts a new
  // voice from the position; while that voice owns the position it advances with it. "prev"
  // takes the position back to 0 and lets the voice play on detached, so a short sound is
  // heard whole. A new "play" cuts the device's previous voice (with a short fade): one
  // device plays one sound at a time, from where it stands.
  std::shared_ptr<const media::Clip> clip;
  std::int64_t position = 0;                // frames, while no voice owns it
  std::shared_ptr<media::WaveVoice> voice;  // the latest playback; the engine shares it
  bool voiceOwnsPosition = false;
  // Someone listens to StatusUpdate. Set when a receiver connects; read back from Qt at
  // each tick, never inside connectNotify/disconnectNotify, where Qt may hold its lock.
  bool listened = false;

  // A sequencer device: the tune, in the mixer from "open" to "close"; none when opened
  // without a file.
  std::shared_ptr<media::TuneVoice> tune;
  int rate = 0;  // of the engine, taken at "open"

  // Recording on a wave device: "record" captures from the position until "stop" ("prev",
  // "seek", another "record" and "close" end it too; "play" waits for it to end). The sound
  // then holds what was before the position followed by the new recording, and "save"
  // writes it to FileName.
  std::shared_ptr<media::Recording> recording;  // while recording
  std::int64_t recordFrom = 0;
  bool recorded = false;  // the sound holds a recording that "save" may write
  QTimer* roomTimer;      // makes room for the recording while it runs

  void run(const QString& word);
  void open();
  void close();
  void playFromPosition();
  void goToStart();
  void stop();
  void startRecording();
  void finishRecording();
  void save();

  std::int64_t frame() const;
  std::int64_t frames() const {
    if (recording) return std::max(clip->frames, frame());
    return tune ? tune->lengthFrames() : clip ? clip->frames : 0;
  }
  void endVoice();
  void updateTimer();
};

void MediaControl::Impl::run(const QString& word) {
  struct CommandWord {
    const char* word;
    void (Impl::*run)();
  };
  static constexpr std::array<CommandWord, 8> commandWords{{
      {"open", &Impl::open},
      {"close", &Impl::close},
      {"play", &Impl::playFromPosition},
      {"prev", &Impl::goToStart},
      {"seek", &Impl::goToStart},
      {"stop", &Impl::stop},
      {"record", &Impl::startRecording},
      {"save", &Impl::save},
  }};
  AudioEngine::instance().collect();
  const QString w = word.trimmed();
  for (const CommandWord& c : commandWords) {
    if (w.compare(QLatin1String(c.word), Qt::CaseInsensitive) == 0) {
      // A tune takes its commands at the next block the mixer renders, so a resting output
      // must render again. Wave sounds and recordings wake it themselves as they start, and
      // a command to a device with nothing in the mixer leaves the output resting.
      const bool hadTune = tune != nullptr;
      (this->*c.run)();
      if (hadTune || tune) AudioEngine::instance().wake();
      break;
    }
  }
  updateTimer();
}

void MediaControl::Impl::open() {
  close();
  AudioEngine& engine = AudioEngine::instance();
  engine.ensureOutput();
  rate = engine.sampleRate();
  const QString type = self->deviceType().trimmed();
  if (type.compare(QLatin1String("WaveAudio"), Qt::CaseInsensitive) == 0) {
    clip = media::loadClip(self->fileName(), rate);
    if (clip) kind = Kind::Wave;
  } else if (type.compare(QLatin1String("Sequencer"), Qt::CaseInsensitive) == 0) {
    if (self->fileName().isEmpty()) {
      kind = Kind::Sequencer;  // open, with nothing to play yet
      return;
    }
    const auto file = media::MidiFile::read(self->fileName());
    if (!file) return;
    auto synths = engine.synths();
    auto next = std::make_shared<media::TuneVoice>(*file, rate, engine.blockFrames(), synths,
                                                   synths->take());
    if (!engine.start(next)) return;
    tune = std::move(next);
    kind = Kind::Sequencer;
  }
}

void MediaControl::Impl::close() {
  if (recording) AudioEngine::instance().stopRecording(recording.get());
  recording.reset();
  roomTimer->stop();
  recorded = false;
  endVoice();
  if (tune) tune->close();
  tune.reset();
  clip.reset();
  position = 0;
  kind = Kind::Closed;
}

void MediaControl::Impl::playFromPosition() {
  if (recording) return;  // one thing at a time: "stop" the recording first
  const std::int64_t from = frame();
  if (from >= frames()) return;  // at the end, or nothing open: nothing to play
  if (tune) {
    tune->play();
    return;
  }
  if (voice && voiceOwnsPosition && !voice->finished()) return;  // already playing from here
  endVoice();
  auto next = std::make_shared<media::WaveVoice>(clip, from);
  if (!AudioEngine::instance().start(next)) return;
  voice = std::move(next);
  voiceOwnsPosition = true;
}

void MediaControl::Impl::goToStart() {
  if (kind == Kind::Closed) return;
  finishRecording();
  if (tune) tune->goToStart();
  position = 0;
  voiceOwnsPosition = false;
}

void MediaControl::Impl::stop() {
  if (kind == Kind::Closed) return;
  if (recording) {
    finishRecording();
    return;
  }
  if (tune) tune->pause();
  position = frame();
  endVoice();
}

void MediaControl::Impl::startRecording() {
  if (kind != Kind::Wave) return;
  finishRecording();  // "record" while recording starts again from the position
  recordFrom = frame();
  endVoice();
  recording = std::make_shared<media::Recording>(rate);
  AudioEngine::instance().startRecording(recording);
  roomTimer->start();
}

void MediaControl::Impl::finishRecording() {
  if (!recording) return;
  AudioEngine::instance().stopRecording(recording.get());
  std::vector<float> fresh = recording->samples();
  recording.reset();
  roomTimer->stop();
  position = recordFrom;
  if (fresh.empty()) return;  // nothing came in (no input): the sound stays as it was
  // Keep what was before the position, as mono, and put the recording after it.
  std::vector<float> mono(static_cast<std::size_t>(recordFrom));
  for (std::int64_t i = 0; i < recordFrom; ++i) {
    mono[std::size_t(i)] = clip->channels == 1 ? clip->at(std::size_t(i))
                                               : 0.5f * (clip->at(std::size_t(2 * i)) + clip->at(std::size_t(2 * i + 1)));
  }
  mono.insert(mono.end(), fresh.begin(), fresh.end());
  position = std::int64_t(mono.size());
  clip = media::clipFromMono(mono, rate);
  recorded = true;
}

void MediaControl::Impl::save() {
  if (kind != Kind::Wave || recording || !recorded) return;
  media::saveWav(self->fileName(), *clip);  // a failed save leaves the old file; nothing to do
}

std::int64_t MediaControl::Impl::frame() const {
  if (recording) return recordFrom + recording->frames();
  if (tune) return tune->frame();
  if (voice && voiceOwnsPosition) return voice->frame();
  return position;
}

void MediaControl::Impl::endVoice() {
  if (voice) voice->stop();
  voice.reset();
  voiceOwnsPosition = false;
}

void MediaControl::Impl::updateTimer() {
  const bool wanted = kind != Kind::Closed && self->updateInterval_ > 0 && listened;
  if (!wanted) {
    status->stop();
    return;
  }
  if (status->interval() != self->updateInterval_) status->setInterval(self->updateInterval_);
  if (!status->isActive()) status->start();
}

MediaControl::MediaControl(QWidget* parent) : QWidget(parent), impl_(std::make_unique<Impl>(this)) {
  auto* bar = new QHBoxLayout(this);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  impl_->play = new QPushButton(QStringLiteral("\u25B6"), this);
  impl_->record = new QPushButton(QStringLiteral("\u25CF"), this);
  impl_->play->setObjectName(QStringLiteral("Play"));
  impl_->record->setObjectName(QStringLiteral("Record"));
  bar->addWidget(impl_->play);
  bar->addWidget(impl_->record);
  connect(impl_->play, &QPushButton::clicked, this, &MediaControl::PlayClick);
  connect(impl_->record, &QPushButton::clicked, this, &MediaControl::RecordClick);
  connect(impl_->status, &QTimer::timeout, this, [this] {
    AudioEngine::instance().collect();
    // Qt does not tell a sender when a receiver object is destroyed: check at each tick.
    impl_->listened = isSignalConnected(QMetaMethod::fromSignal(&MediaControl::StatusUpdate));
    impl_->updateTimer();
    if (impl_->status->isActive()) emit StatusUpdate();
  });
}

MediaControl::~MediaControl() { impl_->close(); }

void MediaControl::setTabStop(bool on) { setFocusPolicy(on ? Qt::TabFocus : Qt::ClickFocus); }

void MediaControl::setCommand(const QString& word) {
  command_ = word;
  impl_->run(word);
}

bool MediaControl::isOpen() const { return impl_->kind != Kind::Closed; }
bool MediaControl::isPlaying() const {
  if (impl_->tune) return impl_->tune->playing();
  return impl_->voice && !impl_->voice->finished();
}
bool MediaControl::isRecording() const { return impl_->recording != nullptr; }

void MediaControl::prefetch(const QStringList& files) {
  // At the rate the engine will ask of the card; a card that picks another rate costs only
  // the wasted work, as every open then decodes for itself.
  media::prefetchClips(files, AudioEngine::instance().sampleRate());
}

void MediaControl::prepareTunes() {
  AudioEngine& engine = AudioEngine::instance();
  engine.ensureOutput();  // the synths are made at the output's rate
  engine.synths()->prepare();
}

int MediaControl::length() const { return isOpen() ? framesToMs(impl_->frames(), impl_->rate) : 0; }
int MediaControl::position() const { return isOpen() ? framesToMs(impl_->frame(), impl_->rate) : 0; }

void MediaControl::setRecordEnabled(bool on) {
  recordEnabled_ = on;
  impl_->record->setEnabled(on);
}

void MediaControl::setUpdateInterval(int ms) {
  updateInterval_ = std::clamp(ms, 0, 65535);
  impl_->updateTimer();
}

// Both may run with Qt's connection lock held: they must not ask Qt about connections.
void MediaControl::connectNotify(const QMetaMethod& signal) {
  if (signal != QMetaMethod::fromSignal(&MediaControl::StatusUpdate)) return;
  impl_->listened = true;
  impl_->updateTimer();
}
// A receiver that goes away is noticed at the next tick.
void MediaControl::disconnectNotify(const QMetaMethod&) {}

QAbstractButton* MediaControl::playButton() const { return impl_->play; }
QAbstractButton* MediaControl::recordButton() const { return impl_->record; }
