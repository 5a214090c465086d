#pragma once
// What a multimedia device does, apart from the control it sits on (toolkit/MediaControl.h)
// and the sound service that plays it by its slot (media/Sounds.h): one sound (a wave file, a
// MIDI tune, or the recording) that is opened, played, recorded, saved and closed, through
// typed calls or the command words below.
//
// Every command is defined in every state. A command that cannot be carried out (no file,
// device not open, nothing to record from) changes nothing and raises nothing; why it
// failed goes to the tikko.media log:
//   "open"   opens DeviceType on FileName ("Sequencer" may open with no file); words are
//            case-insensitive. Opening an open device first closes it. It is complete when
//            it returns, whatever Wait says.
//   "close"  releases the device; closing a closed device does nothing.
//   "play"   plays from the position and returns at once. "play" followed at once by
//            "prev" lets the whole sound be heard and leaves the device at its start, so the
//            next "play" starts from the beginning. A device plays one sound at a time: a
//            "play" while its sound still plays after "prev" cuts it (with a short fade) and
//            starts again from the start; "play" while playing on from the position, or at
//            the end of the sound, does nothing.
//   "prev"   goes to the start (see "play"); a tune sent back to its start loses the notes
//            that were sounding.
//   "stop"   stops playing or recording; the position stays.
//   "seek"   goes to the start, like "prev".
//   "record" records from the default input, from the position, until "stop" (a wave
//            device only; without an input nothing is recorded). The sound then is what
//            was before the position followed by the recording.
//   "save"   writes the recording to FileName (16-bit PCM WAV, atomically: a failed save
//            leaves the old file as it was, and a file that may not be written, read-only
//            say, is not replaced). Without a recording it does nothing.
// A tune does not repeat by itself: at its end it stands at Position = Length.
// Length and Position are in milliseconds. The status tick (the control's StatusUpdate) is
// raised on the UI thread every UpdateInterval milliseconds while the device is open (also
// after a tune has ended, with Position = Length) until it has rested for two seconds: with
// nothing playing or recording nothing changes until the next command, so the program may
// sleep. Any command, a new UpdateInterval or a new listener starts the ticks again.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class QTimer;

namespace media {
struct Clip;
class Recording;
class TuneVoice;
class WaveVoice;

// What a typed call to a device (or to the sound service, media/Sounds.h) came to. Only Done
// changed anything; every other result leaves the device as it was.
enum class SoundResult {
  Done,
  UnknownSlot,    // the service has no device by that slot
  NotOpen,        // the device never opened, or was closed
  NothingToPlay,  // at the end of its sound, or nothing in it
  AlreadyPlaying, // playing on from the position already
  Busy,           // recording: "stop" it first
  NoRoom,         // the mixer has every voice in use
  Unreadable,     // its file could not be read (the log says why)
  UnknownKind,    // no device of its DeviceType
  NotWave,        // only a wave device records
  NotWritten,     // the recording could not be saved (the log says why)
};
// The result in a few words, for a log line or a test's message.
const char* describe(SoundResult result);
}  // namespace media

class MediaDevice : public QObject {
  Q_OBJECT
 public:
  explicit MediaDevice(QObject* parent = nullptr);
  ~MediaDevice() override;  // closes the device

  QString deviceType() const { return deviceType_; }
  void setDeviceType(const QString& type) { deviceType_ = type; }
  QString fileName() const { return fileName_; }
  void setFileName(const QString& path) { fileName_ = path; }

  // Runs one command word; words are case-insensitive, anything else does nothing.
  void run(const QString& word);
  // The command words as typed calls, each telling what it came to (see above for what each
  // does in every state).
  media::SoundResult open() { return command(&MediaDevice::openNow, QStringLiteral("open")); }
  media::SoundResult close() { return command(&MediaDevice::closeNow, QStringLiteral("close")); }
  media::SoundResult play() { return command(&MediaDevice::playFromPosition, QStringLiteral("play")); }
  // "play" and at once "prev": the whole sound is heard, and the next play starts it again
  // from the beginning. What "play" came to.
  media::SoundResult playWhole();
  media::SoundResult goToStart() { return command(&MediaDevice::goToStartNow, QStringLiteral("prev")); }
  media::SoundResult stop() { return command(&MediaDevice::stopNow, QStringLiteral("stop")); }
  media::SoundResult record() { return command(&MediaDevice::startRecording, QStringLiteral("record")); }
  // The word of the last command, as given ("Open") or as a typed call names it ("play").
  QString lastCommand() const { return lastCommand_; }
  // Opens the device as a new wave sound with nothing in it yet, whatever FileName holds:
  // a recorder whose file is missing or no sound records into it, and "save" writes FileName.
  void openEmpty();
  // "save", with its result: false when the recording could not be written (*why says why,
  // and the log has it); true when it was written or there was nothing to write.
  bool saveRecording(QString* why = nullptr);
  // The same as a typed call: NotWritten when the recording could not be written.
  media::SoundResult save(QString* why = nullptr);
  // A recording that is one spoken word: its silence trimmed and its loudness made that of
  // the program's own voice (media/SpokenLevel.h), at the start again. False, and the sound
  // as it was, when nothing was recorded or only silence.
  bool levelRecording();

  bool isOpen() const { return kind_ != Kind::Closed; }
  bool isPlaying() const;
  bool isRecording() const { return recording_ != nullptr; }
  int length() const;    // milliseconds; 0 when nothing is open
  int position() const;  // milliseconds

  // Milliseconds between status ticks; 0, the default, stops them, so that a device nobody
  // has asked for updates never wakes the program. They run while the device is open and
  // someone listens, and fall quiet two seconds after it comes to rest (nothing playing or
  // recording: a tune at its end or stopped); the next command, a new interval or a new
  // listener starts them again.
  int updateInterval() const { return updateInterval_; }
  void setUpdateInterval(int ms);
  void setListened(bool listened);
  bool statusRunning() const;

 signals:
  void statusTick();

 private:
  enum class Kind { Closed, Wave, Sequencer };
  using Step = media::SoundResult (MediaDevice::*)();

  // Runs one step of a command as every command runs: the engine's finished voices collected
  // first, the output woken for a tune, the status ticks started again.
  media::SoundResult command(Step step, const QString& word);
  media::SoundResult openNow();
  media::SoundResult openWave();
  media::SoundResult openSequencer();
  media::SoundResult closeNow();
  media::SoundResult playFromPosition();
  media::SoundResult goToStartNow();
  media::SoundResult stopNow();
  media::SoundResult startRecording();
  media::SoundResult saveNow() { return saveRecording() ? media::SoundResult::Done : media::SoundResult::NotWritten; }
  void finishRecording();

  std::int64_t frame() const;
  std::int64_t frames() const;
  void endVoice();
  void updateTimer();

  QString deviceType_;
  QString fileName_;
  QString lastCommand_;
  Kind kind_ = Kind::Closed;
  int updateInterval_ = 0;
  bool listened_ = false;
  QTimer* status_;  // owned by the device; runs only while someone listens and it is open
  int restingTicks_ = 0;  // ticks in a row with nothing playing or recording

  // A wave device: the decoded sound, and where the next "play" starts. "play" starts a new
  // voice from the position; while that voice owns the position it advances with it. "prev"
  // takes the position back to 0 and lets the voice play on detached, so a short sound is
  // heard whole. A new "play" cuts the device's previous voice (with a short fade): one
  // device plays one sound at a time, from where it stands.
  std::shared_ptr<const media::Clip> clip_;
  std::int64_t position_ = 0;                // frames, while no voice owns it
  std::shared_ptr<media::WaveVoice> voice_;  // the latest playback; the engine shares it
  bool voiceOwnsPosition_ = false;

  // A sequencer device: the tune, in the mixer from "open" to "close"; none when opened
  // without a file.
  std::shared_ptr<media::TuneVoice> tune_;
  int rate_ = 0;  // of the engine, taken at "open"

  // Recording on a wave device: "record" captures from the position until "stop" ("prev",
  // "seek", another "record" and "close" end it too; "play" waits for it to end). The sound
  // then holds what was before the position followed by the new recording, and "save"
  // writes it to FileName.
  std::shared_ptr<media::Recording> recording_;  // while recording
  std::int64_t recordFrom_ = 0;
  bool recorded_ = false;  // the sound holds a recording that "save" may write
  QTimer* roomTimer_;      // owned by the device; makes room for the recording while it runs
};
