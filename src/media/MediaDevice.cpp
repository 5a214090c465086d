/*
 * Runs one sound, either a wave clip or a MIDI tune, and turns command words and typed calls into
 * steps on the shared audio engine. Words and typed calls meet in command(), which does the
 * bookkeeping around a private step, and that step reports a SoundResult. The position has several
 * sources: a running recording, the tune, the voice that owns it, or position_, and frame() picks
 * between them. Steps that drop one source must therefore read frame() or settle position_ in the
 * right order. Two timers run beside this, one for status ticks and one that prepares a running
 * recording.
 */
#include "media/MediaDevice.h"

#include <QTimer>
#include <algorithm>
#include <array>

#include "media/AudioEngine.h"
#include "media/Clip.h"
#include "media/MediaLog.h"
#include "media/MidiFile.h"
#include "media/Recording.h"
#include "media/SpokenLevel.h"
#include "media/SynthPool.h"
#include "media/TuneVoice.h"
#include "media/WavFile.h"
#include "media/WaveVoice.h"

namespace {

// Multiplies in 64 bits before dividing, and rounds down: 1000 frames at 44100 give 22 ms. The
// rate is 0 until the first open, hence the guard.
int framesToMs(std::int64_t frames, int rate) { return rate > 0 ? int(frames * 1000 / rate) : 0; }

// How long a device that has come to rest (nothing playing or recording, so nothing moves
// until the next command) goes on ticking: long enough for a listener to see the final
// state a few times (a tune standing at its end), then the program may sleep.
constexpr int restingTicksMs = 2000;

// The one place a failure's reason goes: the window decides what the user sees (nothing).
void logFailure(const QString& why) { qCWarning(lcMedia, "%s", qUtf8Printable(why)); }

}  // namespace

// The switch has no default, so a compiler can warn about a result left out of it. The strings are
// literals, and the caller must not free them.
const char* media::describe(SoundResult result) {
  switch (result) {
    case SoundResult::Done: return "done";
    case SoundResult::UnknownSlot: return "no such sound slot";
    case SoundResult::NotOpen: return "the device is not open";
    case SoundResult::NothingToPlay: return "nothing to play from here";
    case SoundResult::AlreadyPlaying: return "already playing";
    case SoundResult::Busy: return "recording";
    case SoundResult::NoRoom: return "the mixer has no room";
    case SoundResult::Unreadable: return "the file could not be read";
    case SoundResult::UnknownKind: return "no device of that type";
    case SoundResult::NotWave: return "only a wave device records";
    case SoundResult::NotWritten: return "the recording could not be saved";
  }
  return "?";
}

MediaDevice::MediaDevice(QObject* parent)
    : QObject(parent), status_(new QTimer(this)), roomTimer_(new QTimer(this)) {
  status_->setObjectName(QStringLiteral("StatusTimer"));
  connect(status_, &QTimer::timeout, this, [this] {
    AudioEngine::instance().collect();
    emit statusTick();
    // A listener may have given a command during the tick, which starts the count again.
    if (isPlaying() || isRecording()) {
      // The count is of ticks, not time: at an interval of 300 ms the seventh quiet tick makes
      // 2100 and stops the timer.
      restingTicks_ = 0;
    } else if (++restingTicks_ * std::int64_t(updateInterval_) >= restingTicksMs) {
      status_->stop();
    }
  });
  // Separate from the status timer, because a recording needs its room prepared even when nobody
  // listens or the update interval is 0.
  roomTimer_->setInterval(500);
  connect(roomTimer_, &QTimer::timeout, this, [this] {
    if (recording_) recording_->prepare();
  });
}

// Calls the step directly, without the command bookkeeping. The engine shares the voice, so
// dropping the device's pointer alone would not stop the sound.
MediaDevice::~MediaDevice() { closeNow(); }

void MediaDevice::run(const QString& word) {
  // The command words, case-insensitive.
  struct CommandWord {
    const char* word;
    Step step;
  };
  static constexpr std::array<CommandWord, 8> commandWords{{
      {"open", &MediaDevice::openNow},
      {"close", &MediaDevice::closeNow},
      {"play", &MediaDevice::playFromPosition},
      {"prev", &MediaDevice::goToStartNow},
      {"seek", &MediaDevice::goToStartNow},
      {"stop", &MediaDevice::stopNow},
      {"record", &MediaDevice::startRecording},
      {"save", &MediaDevice::saveNow},
  }};
  const QString w = word.trimmed();
  for (const CommandWord& c : commandWords) {
    // Matching uses the trimmed word, while lastCommand_ gets the word as given: " Open " opens
    // the device and is remembered with its spaces.
    if (w.compare(QLatin1String(c.word), Qt::CaseInsensitive) == 0) {
      command(c.step, word);
      return;
    }
  }
  // An unknown word runs no step, but it is still remembered and still restarts the resting count.
  lastCommand_ = word;
  AudioEngine::instance().collect();
  restingTicks_ = 0;
  updateTimer();
}

media::SoundResult MediaDevice::playWhole() {
  const media::SoundResult result = play();
  goToStart();
  return result;
}

media::SoundResult MediaDevice::command(Step step, const QString& word) {
  lastCommand_ = word;
  AudioEngine::instance().collect();
  restingTicks_ = 0;
  // A tune takes its commands at the next block the mixer renders, so a resting output must
  // render again. Wave sounds and recordings wake it themselves as they start, and a command
  // to a device with nothing in the mixer leaves the output resting.
  const bool hadTune = tune_ != nullptr;
  // hadTune is read before the step because "close" drops tune_, and the closing tune still needs
  // a rendered block. The second half of the test below covers "open", where the tune exists only
  // afterwards. The timer is updated last, since the step may have changed kind_.
  const media::SoundResult result = (this->*step)();
  if (hadTune || tune_) AudioEngine::instance().wake();
  updateTimer();
  return result;
}

media::SoundResult MediaDevice::openNow() {
  // The kinds of device, by their DeviceType (case-insensitive).
  struct DeviceKind {
    const char* type;
    Step open;
  };
  static constexpr std::array<DeviceKind, 2> deviceKinds{{
      {"WaveAudio", &MediaDevice::openWave},
      {"Sequencer", &MediaDevice::openSequencer},
  }};
  // Closing comes before the type is looked up, so an open that fails leaves the device closed.
  closeNow();
  AudioEngine& engine = AudioEngine::instance();
  engine.ensureOutput();
  // Clips, tunes and recordings are all made for this rate, so it is taken before either kind is
  // opened.
  rate_ = engine.sampleRate();
  const QString type = deviceType_.trimmed();
  for (const DeviceKind& kind : deviceKinds)
    if (type.compare(QLatin1String(kind.type), Qt::CaseInsensitive) == 0) return (this->*kind.open)();
  logFailure(QStringLiteral("media: no device of type \"%1\"").arg(deviceType_));
  return media::SoundResult::UnknownKind;
}

media::SoundResult MediaDevice::openWave() {
  QString why;
  // kind_ is set only once the clip has loaded; on failure the device stays closed.
  clip_ = media::loadClip(fileName_, rate_, &why);
  if (!clip_) return logFailure(why), media::SoundResult::Unreadable;
  kind_ = Kind::Wave;
  return media::SoundResult::Done;
}

media::SoundResult MediaDevice::openSequencer() {
  if (fileName_.isEmpty()) {
    kind_ = Kind::Sequencer;  // open, with nothing to play yet
    return media::SoundResult::Done;
  }
  QString why;
  const auto file = media::MidiFile::read(fileName_, &why);
  if (!file) return logFailure(why), media::SoundResult::Unreadable;
  AudioEngine& engine = AudioEngine::instance();
  auto synths = engine.synths();
  auto next = std::make_shared<media::TuneVoice>(*file, rate_, engine.blockFrames(), synths, synths->take());
  // Unlike a wave voice, which is made at each play, the tune enters the mixer here. tune_ and
  // kind_ are set only after the mixer accepts it.
  if (!engine.start(next)) {
    logFailure(QStringLiteral("mixer: no room for the tune ") + fileName_);
    return media::SoundResult::NoRoom;
  }
  tune_ = std::move(next);
  kind_ = Kind::Sequencer;
  return media::SoundResult::Done;
}

void MediaDevice::openEmpty() {
  closeNow();
  AudioEngine& engine = AudioEngine::instance();
  engine.ensureOutput();
  rate_ = engine.sampleRate();
  // A clip of no frames rather than a null one: recording reads clip_ for its length and its
  // earlier samples.
  clip_ = media::clipFromMono({}, rate_);
  kind_ = Kind::Wave;
  restingTicks_ = 0;
  updateTimer();
}

media::SoundResult MediaDevice::closeNow() {
  const bool wasOpen = kind_ != Kind::Closed;
  // The recording is stopped without taking its samples, so closing discards it, along with any
  // earlier one not yet saved.
  if (recording_) AudioEngine::instance().stopRecording(recording_.get());
  recording_.reset();
  roomTimer_->stop();
  recorded_ = false;
  endVoice();
  if (tune_) tune_->close();
  tune_.reset();
  clip_.reset();
  position_ = 0;
  kind_ = Kind::Closed;
  return wasOpen ? media::SoundResult::Done : media::SoundResult::NotOpen;
}

media::SoundResult MediaDevice::playFromPosition() {
  if (kind_ == Kind::Closed) return media::SoundResult::NotOpen;
  if (recording_) return media::SoundResult::Busy;  // one thing at a time: "stop" the recording first
  // Read before endVoice(), which makes frame() fall back to position_.
  const std::int64_t from = frame();
  if (from >= frames()) return media::SoundResult::NothingToPlay;  // at the end, or empty
  if (tune_) {
    tune_->play();
    return media::SoundResult::Done;
  }
  // After "prev" the voice may still sound but no longer owns the position, so this test lets it
  // through and the voice is cut and replaced.
  if (voice_ && voiceOwnsPosition_ && !voice_->finished()) return media::SoundResult::AlreadyPlaying;
  endVoice();
  auto next = std::make_shared<media::WaveVoice>(clip_, from);
  if (!AudioEngine::instance().start(next)) {
    logFailure(QStringLiteral("mixer: no room for ") + fileName_);
    return media::SoundResult::NoRoom;
  }
  voice_ = std::move(next);
  voiceOwnsPosition_ = true;
  return media::SoundResult::Done;
}

media::SoundResult MediaDevice::goToStartNow() {
  if (kind_ == Kind::Closed) return media::SoundResult::NotOpen;
  // Must come before position_ is cleared, because finishing a recording moves the position to its
  // end.
  finishRecording();
  if (tune_) tune_->goToStart();
  position_ = 0;
  voiceOwnsPosition_ = false;
  return media::SoundResult::Done;
}

media::SoundResult MediaDevice::stopNow() {
  if (kind_ == Kind::Closed) return media::SoundResult::NotOpen;
  if (recording_) {
    finishRecording();
    return media::SoundResult::Done;
  }
  if (tune_) tune_->pause();
  // Saved before endVoice() gives up ownership. A voice that has reached frame 4410 leaves 4410
  // here; one detached by "prev" leaves 0.
  position_ = frame();
  endVoice();
  return media::SoundResult::Done;
}

media::SoundResult MediaDevice::startRecording() {
  if (kind_ == Kind::Closed) return media::SoundResult::NotOpen;
  if (kind_ != Kind::Wave) return media::SoundResult::NotWave;
  finishRecording();  // "record" while recording starts again from the position
  // Read after the previous recording is merged: one begun at 1000 with 500 frames captured puts
  // the next at 1500. It must lie within the clip, as finishRecording() reads that many frames
  // from it.
  recordFrom_ = frame();
  endVoice();
  recording_ = std::make_shared<media::Recording>(rate_);
  AudioEngine::instance().startRecording(recording_);
  roomTimer_->start();
  return media::SoundResult::Done;
}

void MediaDevice::finishRecording() {
  if (!recording_) return;
  AudioEngine::instance().stopRecording(recording_.get());
  std::vector<float> fresh = recording_->samples();
  recording_.reset();
  roomTimer_->stop();
  // Needed for the empty case as well, since frame() falls back to position_ once recording_ is
  // gone.
  position_ = recordFrom_;
  if (fresh.empty()) return;  // nothing came in (no input): the sound stays as it was
  // Keep what was before the position, as mono, and put the recording after it.
  std::vector<float> mono(static_cast<std::size_t>(recordFrom_));
  for (std::int64_t i = 0; i < recordFrom_; ++i) {
    // A clip that is not mono is read as interleaved pairs: frame 3 is the average of samples 6
    // and 7.
    mono[std::size_t(i)] = clip_->channels == 1 ? clip_->at(std::size_t(i))
                                                : 0.5f * (clip_->at(std::size_t(2 * i)) + clip_->at(std::size_t(2 * i + 1)));
  }
  mono.insert(mono.end(), fresh.begin(), fresh.end());
  position_ = std::int64_t(mono.size());
  // Whatever followed the starting point is dropped: 5000 frames recorded over from 2000 with 1000
  // new ones become 3000.
  clip_ = media::clipFromMono(mono, rate_);
  recorded_ = true;
}

media::SoundResult MediaDevice::save(QString* why) {
  // A Step takes no arguments, so this call, which hands back a reason, sets the word itself
  // instead of using command().
  lastCommand_ = QStringLiteral("save");
  return saveRecording(why) ? media::SoundResult::Done : media::SoundResult::NotWritten;
}

bool MediaDevice::saveRecording(QString* why) {
  // True also means there was nothing to write. recorded_ stays set after a save, so saving again
  // writes the file again.
  if (kind_ != Kind::Wave || recording_ || !recorded_) return true;
  QString failure;
  if (media::saveWav(fileName_, *clip_, &failure)) return true;
  logFailure(failure);  // the old file stays as it was
  if (why) *why = failure;
  return false;
}

bool MediaDevice::levelRecording() {
  if (kind_ != Kind::Wave || recording_ || !recorded_ || clip_->channels != 1) return false;
  std::vector<float> mono(std::size_t(clip_->frames));
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = clip_->at(i);
  std::vector<float> word = media::levelSpokenWord(mono, rate_);
  if (word.empty()) return false;
  // Reached only with a usable result, so a false return changes nothing. The old voice ends
  // because its sound is being replaced, and the position returns to 0 because trimming shifts the
  // frames.
  endVoice();
  clip_ = media::clipFromMono(word, rate_);
  position_ = 0;
  return true;
}

bool MediaDevice::isPlaying() const {
  if (tune_) return tune_->playing();
  // A voice detached by "prev" still counts as playing, so ticks go on while the position stands
  // at 0.
  return voice_ && !voice_->finished();
}

int MediaDevice::length() const { return isOpen() ? framesToMs(frames(), rate_) : 0; }
int MediaDevice::position() const { return isOpen() ? framesToMs(frame(), rate_) : 0; }

std::int64_t MediaDevice::frame() const {
  // Checked in order of precedence; during a recording the position advances with the captured
  // frames.
  if (recording_) return recordFrom_ + recording_->frames();
  if (tune_) return tune_->frame();
  if (voice_ && voiceOwnsPosition_) return voice_->frame();
  return position_;
}

std::int64_t MediaDevice::frames() const {
  // With a clip of 5000 frames recorded over from 2000, the length stays 5000 until more than 3000
  // frames have come in, then grows.
  if (recording_) return std::max(clip_->frames, frame());
  return tune_ ? tune_->lengthFrames() : clip_ ? clip_->frames : 0;
}

void MediaDevice::endVoice() {
  // Does not keep the voice's position; a caller that needs it must read frame() first.
  if (voice_) voice_->stop();
  voice_.reset();
  voiceOwnsPosition_ = false;
}

void MediaDevice::setUpdateInterval(int ms) {
  // A negative interval becomes 0, which turns the ticks off.
  updateInterval_ = std::clamp(ms, 0, 65535);
  restingTicks_ = 0;
  updateTimer();
}

// Called at every tick too: only a new listener starts a resting device's ticks again.
void MediaDevice::setListened(bool listened) {
  if (listened && !listened_) restingTicks_ = 0;
  listened_ = listened;
  updateTimer();
}

bool MediaDevice::statusRunning() const { return status_->isActive(); }

void MediaDevice::updateTimer() {
  const bool wanted = kind_ != Kind::Closed && updateInterval_ > 0 && listened_;
  if (!wanted) {
    status_->stop();
    return;
  }
  if (status_->interval() != updateInterval_) status_->setInterval(updateInterval_);
  const bool resting = restingTicks_ * std::int64_t(updateInterval_) >= restingTicksMs;
  // Starting a running QTimer begins its interval afresh, so frequent calls here could hold off
  // the tick; hence the check that it is inactive.
  if (!status_->isActive() && !resting) status_->start();
}
