// Background music: three start buttons, a stop button, and the repeat check that starts a
// tune again each time it reaches its end. Every tune plays on sound slot 41, the sequencer.
#include "app/Form1.h"
#include "app/SoundSlots.h"
#include "extras/ExtrasTables.h"
#include "toolkit/Pictures.h"

#include <QEvent>

namespace {

// The pointer on a button of the strip: a tune may be asked for next, so the synthesizer
// gets ready now, in the few hundred milliseconds before the click, rather than at the
// click (it takes about a tenth of a second to load).
class NearMusic : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Enter) MediaControl::prepareTunes();
    return false;
  }
};

// How close to its end, in the device's milliseconds, a tune counts as finished.
constexpr std::int32_t endMargin = 2;
// Milliseconds between two repeat checks once a tune has been started.
constexpr int statusPeriod = 100;

}  // namespace

void Form1::buildMusicStrip() {
  extras::buildExtras(client(), extras::musicStrip);
  Label7 = tk::control<tk::Label>(client(), "Label7");
  Label8 = tk::control<tk::Label>(client(), "Label8");
  Label9 = tk::control<tk::Label>(client(), "Label9");
  Stopmusic = tk::control<tk::Label>(client(), "Stopmusic");
  Startmusic = tk::control<tk::Label>(client(), "Startmusic");
  auto* nearMusic = new NearMusic(this);
  for (QWidget* button : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label8),
                          static_cast<QWidget*>(Label9), static_cast<QWidget*>(Stopmusic)})
    button->installEventFilter(nearMusic);
  connect(Label7, &tk::Label::Click, this, &Form1::Label7_Click);
  connect(Label8, &tk::Label::Click, this, &Form1::Label8_Click);
  connect(Label9, &tk::Label::Click, this, &Form1::Label9_Click);
  connect(Startmusic, &tk::Label::Click, this, &Form1::StartTune);
  connect(Stopmusic, &tk::Label::Click, this, &Form1::Stopmusic_Click);
  connect(slot(musicSlot), &MediaControl::StatusUpdate, this, &Form1::MMControl41_StatusUpdate);
}

void Form1::Label7_Click() {
  p1 = nowDir + QString::fromLatin1(extras::tuneFiles[0]);
  StartTune();
}

void Form1::Label8_Click() {
  p1 = nowDir + QString::fromLatin1(extras::tuneFiles[1]);
  StartTune();
}

void Form1::Label9_Click() {
  p1 = nowDir + QString::fromLatin1(extras::tuneFiles[2]);
  StartTune();
}

// Closing first and reopening on p1 makes any tune, the playing one included, start from its
// beginning. A tune that cannot be opened still shows "Music": the device ignores the rest.
void Form1::StartTune() {
  MediaControl* music = slot(musicSlot);
  music->setCommand(QStringLiteral("close"));
  music->setFileName(p1);
  music->setCommand(QStringLiteral("open"));
  music->setCommand(QStringLiteral("seek"));
  music->setCommand(QStringLiteral("prev"));
  music->setCommand(QStringLiteral("play"));
  music->setUpdateInterval(statusPeriod);
  Label1->setCaption(QStringLiteral("Music"));
  tk::loadPicture(Image1, nowDir + QStringLiteral("/TEDBYE.ICO"));
}

// Rewinding keeps the repeat check from starting the tune again.
void Form1::Stopmusic_Click() {
  MediaControl* music = slot(musicSlot);
  music->setCommand(QStringLiteral("stop"));
  music->setCommand(QStringLiteral("seek"));
  music->setCommand(QStringLiteral("prev"));
  Text1->setFocus();
  tk::loadPicture(Image1, nowDir + QStringLiteral("/TEDDY.ICO"));
  Label1->setCaption(QStringLiteral("Stop"));
}

// A tune that has played to its end stands at position = length and is started again; one
// stopped and rewound stands at 0 and stays silent.
void Form1::MMControl41_StatusUpdate() {
  MediaControl* music = slot(musicSlot);
  st = tl = tp = 0;
  tl = std::int32_t(music->length());
  tp = std::int32_t(music->position());
  st = tl - endMargin;
  if (st < tp) {
    music->setCommand(QStringLiteral("stop"));
    music->setCommand(QStringLiteral("seek"));
    music->setCommand(QStringLiteral("prev"));
    music->setCommand(QStringLiteral("play"));
  }
}
