#pragma once
// The multimedia device as a control on its window: it can be shown, hidden and take the
// focus, and its bar carries a Play and a Record button, which only report that they were
// pressed. Behind it is one MediaDevice: one sound (a wave file, a MIDI tune, or the
// recording) that a window opens, plays, records, saves and closes through a few properties
// and command words.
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
// Length and Position are in milliseconds. StatusUpdate is raised on the UI thread every
// UpdateInterval milliseconds while the device is open (also after a tune has ended, with
// Position = Length) until it has rested for two seconds: with nothing playing or recording
// nothing changes until the next command, so the program may sleep. Any command, a new
// UpdateInterval or a new receiver starts the ticks again.
// Notify, Wait and Shareable are kept as the windows set them and change nothing: no
// command waits or notifies, and every device is a sound of its own.

#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class MediaDevice;

class MediaControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString DeviceType READ deviceType WRITE setDeviceType)
  Q_PROPERTY(QString FileName READ fileName WRITE setFileName)
  Q_PROPERTY(bool Notify READ notify WRITE setNotify)
  Q_PROPERTY(bool Wait READ wait WRITE setWait)
  Q_PROPERTY(bool Shareable READ shareable WRITE setShareable)
  Q_PROPERTY(QString Command READ command WRITE setCommand)
  Q_PROPERTY(bool RecordEnabled READ recordEnabled WRITE setRecordEnabled)
  Q_PROPERTY(int Length READ length)
  Q_PROPERTY(int Position READ position)
  Q_PROPERTY(int UpdateInterval READ updateInterval WRITE setUpdateInterval)

 public:
  explicit MediaControl(QWidget* parent = nullptr);
  ~MediaControl() override;  // closes the device

  // Wave files that devices are about to open: their decoding starts now on other cores, and
  // each "open" of one takes it ready. The start-up calls this before the window system is up.
  static void prefetch(const QStringList& files);
  // A tune may be asked for soon (the pointer came near the music): the synthesizer and its
  // SoundFont load now on another thread, so that the tune starts at once. Cheap to repeat.
  static void prepareTunes();
  // Ends every thread the media started (the decoding ahead, the sound card's, the
  // synthesizers' worker, SDL's): the program calls it on its way out, before static objects
  // are destroyed. Devices open meanwhile play nothing more; one opened afterwards starts
  // what it needs again.
  static void endThreads();

  void setTabStop(bool on);

  QString deviceType() const;
  void setDeviceType(const QString& type);
  QString fileName() const;
  void setFileName(const QString& path);
  bool notify() const { return notify_; }
  void setNotify(bool on) { notify_ = on; }
  bool wait() const { return wait_; }
  void setWait(bool on) { wait_ = on; }
  bool shareable() const { return shareable_; }
  void setShareable(bool on) { shareable_ = on; }

  // Runs one command word (see above). Command reads back the last word given.
  void setCommand(const QString& word);
  QString command() const;
  // "save", telling whether it worked: false when the recording could not be written (*why
  // holds the reason, which the log has too); true when written or when there was nothing to
  // write. A file that may not be written, read-only say, is kept as it is.
  bool save(QString* why = nullptr);
  // Opens a wave device on a new, empty sound, whatever its file holds (missing, empty, no
  // sound): "record" then records into it and "save" writes FileName afresh.
  void openEmpty();
  // Makes the recording one spoken word as loud as the program's own: the silence around it
  // cut, one gain to the shipped sounds' loudness, short fades; the device at its start.
  // False, and nothing changed, when nothing or only silence was recorded.
  bool levelRecording();

  bool isOpen() const;
  bool isPlaying() const;
  bool isRecording() const;
  int length() const;    // milliseconds; 0 when nothing is open
  int position() const;  // milliseconds

  // While false the bar's Record button cannot be used.
  bool recordEnabled() const { return recordEnabled_; }
  void setRecordEnabled(bool on);
  // Milliseconds between StatusUpdate events; 0 (the default) raises none, so a device
  // nobody has asked for updates never wakes the program.
  int updateInterval() const;
  void setUpdateInterval(int ms);

  // The device behind the control, which the sound service (media/Sounds.h) plays; owned by
  // the control.
  MediaDevice* device() const { return device_; }

  QAbstractButton* playButton() const;
  QAbstractButton* recordButton() const;

 signals:
  void StatusUpdate();  // runs only while something is connected to it
  void PlayClick();    // the bar's Play button was pressed
  void RecordClick();  // the bar's Record button was pressed

 protected:
  // The status timer runs only while StatusUpdate has a receiver, so idle devices cost nothing.
  void connectNotify(const QMetaMethod& signal) override;
  void disconnectNotify(const QMetaMethod& signal) override;

 private:
  MediaDevice* device_;  // owned by the control
  QAbstractButton* play_;
  QAbstractButton* record_;
  bool notify_ = false;
  bool wait_ = true;
  bool shareable_ = false;
  bool recordEnabled_ = true;
};
