// The voice recorder: a grown-up allows it for playing back only or for playing and
// recording; the child swaps the music strip for sound slot 27's bar, records six seconds
// into "/voice.wav" while the display counts, and plays it back.
//
// The mode lives in no variable: it is which of Check1, Label5 and Label10 show. The "Record"
// caption shows only while the panel shows, so it never stands alone over the music strip.
// A new recording replaces the old one: "prev" puts the device at the start of the file
// before "record".
#include "app/Form1.h"
#include "app/SoundSlots.h"
#include "extras/ExtrasTables.h"
#include "toolkit/Pictures.h"

#include <optional>

namespace {

// The tick that ends a recording, one second apart.
constexpr std::int16_t lastTick = 6;
constexpr int tickPeriod = 1000;

// A control's own visible flag, whether or not the board itself shows just now.
bool shown(const QWidget* w) { return !w->isHidden(); }

struct MenuState {
  bool playOnly, playAndRecord, disable;  // the three items, enabled or not
};

}  // namespace

void Form1::buildRecorder() {
  extras::buildExtras(client(), extras::recorderPanel);
  Label3 = tk::control<tk::Label>(client(), "Label3");
  Label4 = tk::control<tk::Label>(client(), "Label4");
  Label5 = tk::control<tk::Label>(client(), "Label5");
  Label10 = tk::control<tk::Label>(client(), "Label10");
  Check1 = tk::control<tk::CheckBox>(client(), "Check1");
  Timer1 = new tk::Timer(this);  // no interval yet: it ticks from the first Record on
  Timer1->setObjectName(QStringLiteral("Timer1"));
  for (tk::Label* caption : {Label3, Label4, Label5, Label10})
    connect(caption, &tk::Label::Click, this, &Form1::SayOhOh);
  connect(Check1, &tk::CheckBox::Click, this, &Form1::ApplyRecorderSwitch);
  connect(Timer1, &tk::Timer::Tick, this, &Form1::Timer1_Timer);
  MediaControl* recorder = slot(recorderSlot);
  connect(recorder, &MediaControl::PlayClick, this, &Form1::MMControl27_PlayClick);
  connect(recorder, &MediaControl::RecordClick, this, &Form1::MMControl27_RecordClick);
}

// The item of the mode in force is disabled; "Disable recorder" only when it is on.
void Form1::Menurecorder_Click() {
  std::optional<MenuState> state;
  if (shown(Label5) && shown(Check1)) state = MenuState{true, false, true};
  else if (shown(Label10) && shown(Check1)) state = MenuState{false, true, true};
  else if (!shown(Check1)) state = MenuState{true, true, false};
  if (!state) return;
  RecordPlay->setEnabled(state->playOnly);
  menrecord->setEnabled(state->playAndRecord);
  mennorecord->setEnabled(state->disable);
}

// Leaves the switch and the panel as they are; a panel that shows loses its Record at once.
void Form1::RecordPlay_Click() {
  Check1->show();
  Label5->hide();
  Label10->show();
  slot(recorderSlot)->setRecordEnabled(false);
  Label3->hide();
}

void Form1::menrecord_Click() {
  Check1->show();
  Label5->show();
  Label10->hide();
  slot(recorderSlot)->setRecordEnabled(true);
  Label3->setVisible(shown(slot(recorderSlot)));
}

// Clearing the box raises its click already; the second run changes nothing.
void Form1::mennorecord_Click() {
  Check1->hide();
  Label5->hide();
  Label10->hide();
  Check1->setChecked(false);
  ApplyRecorderSwitch();
}

// Ticked: the panel replaces the music strip and the tune stops where it is (not rewound, so
// the repeat check leaves it alone). Cleared: the music strip comes back.
void Form1::ApplyRecorderSwitch() {
  MediaControl* recorder = slot(recorderSlot);
  const bool ticked = Check1->isChecked();
  Label1->setCaption(QString());
  if (ticked && shown(Label5)) {
    recorder->show();
    recorder->setRecordEnabled(true);
    Label3->show();
    Label4->show();
    slot(musicSlot)->setCommand(QStringLiteral("stop"));
    Startmusic->hide();
    Stopmusic->hide();
  }
  if (ticked && shown(Label10)) {
    recorder->show();
    recorder->setRecordEnabled(false);
    Label3->hide();
    Label4->show();
    slot(musicSlot)->setCommand(QStringLiteral("stop"));
    Startmusic->hide();
    Stopmusic->hide();
  }
  if (ticked) {
    for (tk::Label* start : {Label7, Label8, Label9}) start->hide();
  }
  if (!ticked) {
    recorder->hide();
    Label3->hide();
    Label4->hide();
    Startmusic->hide();
    Stopmusic->show();
  }
  if (!ticked) {
    for (tk::Label* start : {Label7, Label8, Label9}) start->show();
  }
  Text1->setFocus();
}

// Pressing Record again while recording starts again at the beginning of the file; the timer
// keeps running, so the recording still ends six ticks after the first press.
void Form1::MMControl27_RecordClick() {
  MediaControl* recorder = slot(recorderSlot);
  Label1->setCaption(QString());
  tk::loadPicture(Image1, nowDir + QStringLiteral("/TEDBYE.ICO"));
  recorder->setCommand(QStringLiteral("prev"));
  recorder->setCommand(QStringLiteral("record"));
  Timer1->setEnabled(true);
  Timer1->setInterval(tickPeriod);
  Label1->setCaption(QStringLiteral("Talk"));
}

void Form1::MMControl27_PlayClick() {
  MediaControl* recorder = slot(recorderSlot);
  Label1->setCaption(QStringLiteral("Message"));
  tk::loadPicture(Image1, nowDir + QStringLiteral("/TEDBYE.ICO"));
  recorder->setCommand(QStringLiteral("play"));
  recorder->setCommand(QStringLiteral("prev"));
  Text1->setFocus();
}

// Counts the seconds of a recording; the sixth tick stops it, writes "/voice.wav" and rewinds
// for the next Play. It runs also while the board is hidden.
void Form1::Timer1_Timer() {
  MediaControl* recorder = slot(recorderSlot);
  counter = std::int16_t(counter + 1);
  Label1->setCaption(QString::number(counter));
  if (counter == lastTick) {
    recorder->setCommand(QStringLiteral("stop"));
    Timer1->setEnabled(false);
    counter = 0;
    recorder->setCommand(QStringLiteral("save"));
    recorder->setCommand(QStringLiteral("prev"));
    Label1->setCaption(QStringLiteral("Stop"));
  }
  Text1->setFocus();
}
