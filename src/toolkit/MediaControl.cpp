#include "toolkit/MediaControl.h"

#include <QMetaMethod>
#include <QPushButton>

#include "media/MediaDevice.h"

MediaControl::MediaControl(QWidget* parent)
    : QWidget(parent),
      device_(new MediaDevice(this)),
      play_(new QPushButton(QStringLiteral("\u25B6"), this)),
      record_(new QPushButton(QStringLiteral("\u25CF"), this)) {
  play_->setObjectName(QStringLiteral("Play"));
  record_->setObjectName(QStringLiteral("Record"));
  connect(play_, &QAbstractButton::clicked, this, &MediaControl::PlayClick);
  connect(record_, &QAbstractButton::clicked, this, &MediaControl::RecordClick);
  connect(device_, &MediaDevice::statusTick, this, [this] {
    // Qt does not tell a sender when a receiver object is destroyed: check at each tick.
    device_->setListened(isSignalConnected(QMetaMethod::fromSignal(&MediaControl::StatusUpdate)));
    if (device_->statusRunning()) emit StatusUpdate();
  });
}

MediaControl::~MediaControl() { delete device_; }  // closes the device before the bar goes

// The bar's two halves. Not a layout: one would ask the buttons for their sizes, and so load
// their font and its fallbacks for the symbols, at the start-up, for 42 bars of which the
// start-up shows none.
void MediaControl::resizeEvent(QResizeEvent*) {
  const int half = width() / 2;
  play_->setGeometry(0, 0, half, height());
  record_->setGeometry(half, 0, width() - half, height());
}

void MediaControl::setTabStop(bool on) { setFocusPolicy(on ? Qt::TabFocus : Qt::ClickFocus); }

QString MediaControl::deviceType() const { return device_->deviceType(); }
void MediaControl::setDeviceType(const QString& type) { device_->setDeviceType(type); }
QString MediaControl::fileName() const { return device_->fileName(); }
void MediaControl::setFileName(const QString& path) { device_->setFileName(path); }

void MediaControl::setCommand(const QString& word) { device_->run(word); }
QString MediaControl::command() const { return device_->lastCommand(); }

bool MediaControl::save(QString* why) { return device_->save(why) == media::SoundResult::Done; }

void MediaControl::openEmpty() { device_->openEmpty(); }
bool MediaControl::levelRecording() { return device_->levelRecording(); }

bool MediaControl::isOpen() const { return device_->isOpen(); }
bool MediaControl::isPlaying() const { return device_->isPlaying(); }
bool MediaControl::isRecording() const { return device_->isRecording(); }
int MediaControl::length() const { return device_->length(); }
int MediaControl::position() const { return device_->position(); }

void MediaControl::setRecordEnabled(bool on) {
  recordEnabled_ = on;
  record_->setEnabled(on);
}

int MediaControl::updateInterval() const { return device_->updateInterval(); }
void MediaControl::setUpdateInterval(int ms) { device_->setUpdateInterval(ms); }

// Both may run with Qt's connection lock held: they must not ask Qt about connections.
void MediaControl::connectNotify(const QMetaMethod& signal) {
  if (signal == QMetaMethod::fromSignal(&MediaControl::StatusUpdate)) device_->setListened(true);
}
// A receiver that goes away is noticed at the next tick.
void MediaControl::disconnectNotify(const QMetaMethod&) {}

QAbstractButton* MediaControl::playButton() const { return play_; }
QAbstractButton* MediaControl::recordButton() const { return record_; }
