#pragma once
// The multimedia device as a control on its window: it can be shown, hidden and take the
// focus, and its bar carries a Play and a Record button, which only report that they were
// pressed. It is a thin adapter over one MediaDevice (media/MediaDevice.h), which the sound
// service (media/Sounds.h) plays by its slot: one sound (a wave file, a MIDI tune, or the
// recording) that a window opens, plays, records, saves and closes through a few properties
// and command words. What each word does in every state is told in media/MediaDevice.h;
// StatusUpdate is the device's status tick, raised while something is connected to it.
//
// Notify, Wait and Shareable are kept as the windows set them and change nothing: no
// command waits or notifies, and every device is a sound of its own.

#include <QString>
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
  void resizeEvent(QResizeEvent* event) override;

 private:
  MediaDevice* device_;  // owned by the control
  QAbstractButton* play_;
  QAbstractButton* record_;
  bool notify_ = false;
  bool wait_ = true;
  bool shareable_ = false;
  bool recordEnabled_ = true;
};
