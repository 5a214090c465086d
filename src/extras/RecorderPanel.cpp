#include "extras/RecorderPanel.h"

#include "board/BoardHost.h"
#include "board/SoundSlots.h"
#include "extras/LetterRecorder.h"
#include "extras/ProgramVoice.h"
#include "media/Sounds.h"
#include "toolkit/MediaControl.h"
#include "platform/MessageBox.h"
#include "toolkit/ControlTable.h"

#include <QMenu>
#include <optional>

namespace {

// The tick that ends a recording, one second apart.
constexpr std::int16_t lastTick = 6;
constexpr int tickPeriod = 1000;

constexpr tk::Font captionFont{"Arial", 15.75};
constexpr tk::Font modeFont{"Arial", 8.25, true};

// Topmost first. The bar itself is the recorder slot's own control.
constexpr tk::ControlSpec recorderPanel[] = {
    {.name = "Label4", .kind = tk::Kind::Label, .caption = "Play", .left = 4455, .top = 810, .width = 1935,
     .height = 495, .back = boardColor, .fore = tk::systemTextColor, .font = captionFont, .visible = false},
    {.name = "Label3", .kind = tk::Kind::Label, .caption = "Record", .left = 6600, .top = 780, .width = 2295,
     .height = 495, .back = boardColor, .fore = tk::systemTextColor, .font = captionFont, .visible = false},
    {.name = "Check1", .kind = tk::Kind::CheckBox, .left = 270, .top = 720, .width = 255, .height = 255,
     .back = boardColor, .fore = 0x00FFFF00, .font = {"MS Sans Serif", 8.25}, .visible = false},
    // The runs of blanks put the last word on a second line of the narrow label.
    {.name = "Label5", .kind = tk::Kind::Label, .caption = " Recorder - Play and                         Record",
     .left = 540, .top = 720, .width = 1770, .height = 405, .back = boardColor, .fore = tk::systemTextColor,
     .font = modeFont, .align = tk::Align::Left, .visible = false},
    {.name = "Label10", .kind = tk::Kind::Label, .caption = "Recorder - Play                             Only",
     .left = 540, .top = 720, .width = 1635, .height = 435, .back = boardColor, .fore = tk::systemTextColor,
     .font = modeFont, .align = tk::Align::Left, .visible = false},
};

// A control's own visible flag, whether or not the board itself shows just now.
bool shown(const QWidget* w) { return !w->isHidden(); }

struct MenuState {
  bool playOnly, playAndRecord, disable;  // the three items, enabled or not
};

}  // namespace

RecorderPanel::RecorderPanel(tk::Form& window, BoardHost& host) : host_(host), window_(window) {
  QWidget* client = window.client();
  tk::buildControls(client, recorderPanel);
  recordCaption_ = tk::control<tk::Label>(client, "Label3");
  playCaption_ = tk::control<tk::Label>(client, "Label4");
  playAndRecordMode_ = tk::control<tk::Label>(client, "Label5");
  playOnlyMode_ = tk::control<tk::Label>(client, "Label10");
  switch_ = tk::control<tk::CheckBox>(client, "Check1");
  seconds_ = new tk::Timer(&window);  // no interval yet: it ticks from the first Record on
  seconds_->setObjectName(QStringLiteral("Timer1"));
  playOnlyItem_ = tk::control<QAction>(&window, "RecordPlay");
  playAndRecordItem_ = tk::control<QAction>(&window, "menrecord");
  disableItem_ = tk::control<QAction>(&window, "mennorecord");
  lettersItem_ = tk::control<QAction>(&window, "menletters");
  programVoiceItem_ = tk::control<QAction>(&window, "menprogramvoice");

  for (tk::Label* caption : {recordCaption_, playCaption_, playAndRecordMode_, playOnlyMode_})
    connect(caption, &tk::Label::Click, this, [this] { host_.sayOhOh(); });
  connect(switch_, &tk::CheckBox::Click, this, &RecorderPanel::applySwitch);
  connect(seconds_, &tk::Timer::Tick, this, &RecorderPanel::tick);
  connect(recorder(), &MediaControl::PlayClick, this, &RecorderPanel::playBack);
  connect(recorder(), &MediaControl::RecordClick, this, &RecorderPanel::startRecording);
  connect(tk::control<QMenu>(&window, "Menurecorder"), &QMenu::aboutToShow, this, &RecorderPanel::menuOpens);
  connect(playOnlyItem_, &QAction::triggered, this, &RecorderPanel::allowPlayOnly);
  connect(playAndRecordItem_, &QAction::triggered, this, &RecorderPanel::allowPlayAndRecord);
  connect(disableItem_, &QAction::triggered, this, &RecorderPanel::disable);
  connect(lettersItem_, &QAction::triggered, this, &RecorderPanel::recordLetters);
  connect(programVoiceItem_, &QAction::triggered, this, &RecorderPanel::useProgramVoiceAgain);
}

MediaControl* RecorderPanel::recorder() const { return host_.slot(recorderSlot); }

void RecorderPanel::hideBar() {
  recorder()->hide();
  recordCaption_->hide();
  playCaption_->hide();
}

// The item of the mode in force is disabled; "Disable recorder" only when it is on. The
// letters' items show only while recording is allowed.
void RecorderPanel::menuOpens() {
  const bool mayRecord = shown(playAndRecordMode_) && shown(switch_);
  lettersItem_->setVisible(mayRecord);
  programVoiceItem_->setVisible(mayRecord);
  programVoiceItem_->setEnabled(mayRecord && !ProgramVoice(host_.programDir()).keptAside().isEmpty());

  std::optional<MenuState> state;
  if (shown(playAndRecordMode_) && shown(switch_)) state = MenuState{true, false, true};
  else if (shown(playOnlyMode_) && shown(switch_)) state = MenuState{false, true, true};
  else if (!shown(switch_)) state = MenuState{true, true, false};
  if (!state) return;
  playOnlyItem_->setEnabled(state->playOnly);
  playAndRecordItem_->setEnabled(state->playAndRecord);
  disableItem_->setEnabled(state->disable);
}

// Leaves the switch and the panel as they are; a panel that shows loses its Record at once.
void RecorderPanel::allowPlayOnly() {
  switch_->show();
  playAndRecordMode_->hide();
  playOnlyMode_->show();
  recorder()->setRecordEnabled(false);
  recordCaption_->hide();
}

void RecorderPanel::allowPlayAndRecord() {
  switch_->show();
  playAndRecordMode_->show();
  playOnlyMode_->hide();
  recorder()->setRecordEnabled(true);
  recordCaption_->setVisible(shown(recorder()));
}

// Clearing the box raises its click already; the second run changes nothing.
void RecorderPanel::disable() {
  switch_->hide();
  playAndRecordMode_->hide();
  playOnlyMode_->hide();
  switch_->setChecked(false);
  applySwitch();
}

// Ticked: the panel replaces the music strip and the tune stops where it is (not rewound, so
// the repeat check leaves it alone). Cleared: the music strip comes back.
void RecorderPanel::applySwitch() {
  const bool ticked = switch_->isChecked();
  host_.showCaption(QString());
  if (ticked && (shown(playAndRecordMode_) || shown(playOnlyMode_))) {
    const bool mayRecord = !shown(playOnlyMode_);
    recorder()->show();
    recorder()->setRecordEnabled(mayRecord);
    recordCaption_->setVisible(mayRecord);
    playCaption_->show();
    host_.sounds().stop(boardSlot(musicSlot));
    host_.showMusicStop(false);
  }
  if (ticked) host_.showMusicStarts(false);
  if (!ticked) {
    recorder()->hide();
    recordCaption_->hide();
    playCaption_->hide();
    host_.showMusicStop(true);
    host_.showMusicStarts(true);
  }
  host_.focusKeyboard();
}

// Pressing Record again while recording starts again at the beginning of the file; the timer
// keeps running, so the recording still ends six ticks after the first press.
void RecorderPanel::startRecording() {
  host_.showCaption(QString());
  host_.showTeddy("/TEDBYE.ICO");
  // A "/voice.wav" that was missing, empty or no sound at start did not open: the recording
  // makes a fresh one.
  host_.sounds().record(boardSlot(recorderSlot));
  seconds_->setEnabled(true);
  seconds_->setInterval(tickPeriod);
  host_.showCaption(QStringLiteral("Talk"));
}

void RecorderPanel::playBack() {
  host_.showCaption(QStringLiteral("Message"));
  host_.showTeddy("/TEDBYE.ICO");
  host_.sounds().play(boardSlot(recorderSlot));
  host_.focusKeyboard();
}

// Counts the seconds of a recording; the sixth tick stops it, writes "/voice.wav" and rewinds
// for the next Play. It runs also while the board is hidden. A save that fails is told once
// the step has done the rest, so the display and the focus are as after any recording.
void RecorderPanel::tick() {
  counter = std::int16_t(counter + 1);
  host_.showCaption(QString::number(counter));
  std::optional<QString> notSaved;
  if (counter == lastTick) {
    media::Sounds& sounds = host_.sounds();
    sounds.stop(boardSlot(recorderSlot));
    seconds_->setEnabled(false);
    counter = 0;
    QString why;
    if (sounds.save(boardSlot(recorderSlot), &why) == media::SoundResult::Done) saveFailureTold_ = false;
    else notSaved = why;
    sounds.rewind(boardSlot(recorderSlot));
    host_.showCaption(QStringLiteral("Stop"));
  }
  host_.focusKeyboard();
  if (notSaved) tellSaveFailed(*notSaved);
}

// Once until a save works again: the child records again and again at a full disk, and the
// grown-up needs to hear of it once. The reason is in the media log for every failure.
void RecorderPanel::tellSaveFailed(const QString& why) {
  if (saveFailureTold_) return;
  saveFailureTold_ = true;
  platform::showMessage(QStringLiteral("The recording could not be saved, so the file voice.wav was left as it "
                                       "was.\n\n%1").arg(why));
}

// Modal and the board's own, so it stays in front of the full-screen board; it deletes itself
// when it closes.
void RecorderPanel::recordLetters() {
  auto* letters = new LetterRecorder(&window_, host_);
  letters->setAttribute(Qt::WA_DeleteOnClose);
  letters->show();
  letters->raise();
  letters->activateWindow();
}

// Every sound a recording of the grown-up's replaced gets its installed file back, and its
// slot reads it again.
void RecorderPanel::useProgramVoiceAgain() {
  ProgramVoice programVoice(host_.programDir());
  QStringList failed;
  for (const QString& file : programVoice.keptAside()) {
    QString why;
    if (!programVoice.restore(file, &why)) {
      failed << file.mid(1) + QStringLiteral(": ") + why;
      continue;
    }
    for (int n = 1; n <= soundSlotCount; ++n) {
      if (!soundSlots[std::size_t(n - 1)].file || file != QLatin1String(soundSlots[std::size_t(n - 1)].file)) continue;
      host_.sounds().reopen(boardSlot(n));
    }
  }
  if (!failed.isEmpty())
    platform::showMessage(QStringLiteral("These sounds could not be given the program's voice again, so they "
                                         "were left as they were:\n\n%1").arg(failed.join(QLatin1Char('\n'))));
  host_.focusKeyboard();
}
