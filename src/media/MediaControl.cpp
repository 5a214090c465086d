// Placeholder device: keeps the properties and the bar; plays nothing yet.
#include "media/MediaControl.h"

#include <QHBoxLayout>
#include <QPushButton>

struct MediaControl::Impl {
  QPushButton* play = nullptr;
  QPushButton* record = nullptr;
  bool open = false;
};

MediaControl::MediaControl(QWidget* parent) : QWidget(parent), impl_(std::make_unique<Impl>()) {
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
}

MediaControl::~MediaControl() = default;

void MediaControl::setTabStop(bool on) { setFocusPolicy(on ? Qt::TabFocus : Qt::ClickFocus); }

void MediaControl::setCommand(const QString& word) {
  command_ = word;
  const QString w = word.toLower();
  if (w == QLatin1String("open")) impl_->open = true;
  if (w == QLatin1String("close")) impl_->open = false;
}

bool MediaControl::isOpen() const { return impl_->open; }
bool MediaControl::isPlaying() const { return false; }
bool MediaControl::isRecording() const { return false; }
int MediaControl::length() const { return 0; }
int MediaControl::position() const { return 0; }
void MediaControl::setRecordEnabled(bool on) {
  recordEnabled_ = on;
  impl_->record->setEnabled(on);
}
void MediaControl::setUpdateInterval(int ms) { updateInterval_ = ms; }
QAbstractButton* MediaControl::playButton() const { return impl_->play; }
QAbstractButton* MediaControl::recordButton() const { return impl_->record; }
