/*
 * Walks through a list of spoken words one at a time, records a take of each and, on Keep, saves
 * it as that word's sound file. The index at_ picks the word for nearly every method, and
 * haveTake_ says whether there is a take to hear or keep. showWord resets both the device and the
 * buttons for a word; startTake and stopTake then produce the take, and keepTake saves it and
 * moves on. Whatever ends the walk passes through done, which releases the device and the lit
 * tile.
 */
#include "extras/LetterRecorder.h"

#include "board/BoardHost.h"
#include "board/SoundSlots.h"
#include "board/Tiles.h"
#include "media/Sounds.h"
#include "toolkit/MediaControl.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Sound.h"
#include "toolkit/Zoom.h"


namespace {

// A letter takes a second or two; a take nobody stops ends here.
constexpr int longestTakeMs = 6000;

// The widest controls start at 240 and are 6120 wide, so 6600 leaves the same 240 margin on the
// right. The upper buttons repeat every 1500 twips: 1380 of button and 120 of gap.
constexpr int windowWidth = 6600, windowHeight = 3840;  // twips
constexpr tk::Font buttonFont{"Arial", 9.75, true};
constexpr int buttonHeight = 540;

// Topmost first.
constexpr tk::ControlSpec letterWindow[] = {
    {.name = "LetterPrompt", .kind = tk::Kind::Label, .left = 240, .top = 120, .width = 6120, .height = 1080,
     .back = boardColor, .fore = 0x00000000, .font = {"Arial", 36, true}},
    {.name = "LetterStatus", .kind = tk::Kind::Label, .left = 240, .top = 1260, .width = 6120, .height = 1080,
     .back = boardColor, .fore = 0x00000000, .font = {"Arial", 9.75}, .align = tk::Align::Left},
    {.name = "LetterRecord", .kind = tk::Kind::Button, .caption = "Record", .left = 240, .top = 2460,
     .width = 1380, .height = buttonHeight, .font = buttonFont},
    {.name = "LetterHear", .kind = tk::Kind::Button, .caption = "Hear it", .left = 1740, .top = 2460,
     .width = 1380, .height = buttonHeight, .font = buttonFont},
    {.name = "LetterKeep", .kind = tk::Kind::Button, .caption = "Keep", .left = 3240, .top = 2460,
     .width = 1380, .height = buttonHeight, .font = buttonFont},
    {.name = "LetterSkip", .kind = tk::Kind::Button, .caption = "Skip", .left = 4740, .top = 2460,
     .width = 1380, .height = buttonHeight, .font = buttonFont},
    {.name = "LetterProgramVoice", .kind = tk::Kind::Button, .caption = "Program's voice", .left = 240,
     .top = 3120, .width = 2880, .height = buttonHeight, .font = buttonFont},
    {.name = "LetterFinish", .kind = tk::Kind::Button, .caption = "Finish", .left = 4740, .top = 3120,
     .width = 1380, .height = buttonHeight, .font = buttonFont},
};

// Slot numbers start at 1 and the table at 0, hence the minus one. Dropping the first character
// turns "/a.WAV" into "a.WAV" for the messages.
QString bareFileName(int slot) { return QString::fromLatin1(soundSlots[std::size_t(slot - 1)].file).mid(1); }

}  // namespace

// Tiles come first, in table order, then the four sounds listed here. Each Word holds only a
// pointer to its text, so that text must outlive the list.
std::vector<LetterRecorder::Word> LetterRecorder::words() {
  std::vector<Word> all;
  for (const Tile& tile : tileTable) all.push_back({tile.slot, tile.caption});
  for (const Word& other : {Word{zeroSlot, "0"}, Word{hiSlot, "Hi"}, Word{ohOhSlot, "oh oh"}, Word{goodbyeSlot, "Good Bye"}})
    all.push_back(other);
  return all;
}

LetterRecorder::LetterRecorder(QWidget* board, BoardHost& host)
    : QDialog(board), host_(host), programVoice_(host.programDir()), words_(words()), take_(new MediaControl(this)) {
  setObjectName(QStringLiteral("LetterRecorder"));
  setWindowTitle(QStringLiteral("Record the letters"));
  setWindowModality(Qt::ApplicationModal);
  // A title and a close button only, where the window manager honours it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(tk::zoomedRect(0, 0, windowWidth, windowHeight).size());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, tk::toColor(boardColor));
  setPalette(colours);
  setAutoFillBackground(true);

  tk::buildControls(this, letterWindow);
  prompt_ = tk::control<tk::Label>(this, "LetterPrompt");
  status_ = tk::control<tk::Label>(this, "LetterStatus");
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);  // reasons name files
  record_ = tk::control<tk::Button>(this, "LetterRecord");
  hear_ = tk::control<tk::Button>(this, "LetterHear");
  keep_ = tk::control<tk::Button>(this, "LetterKeep");
  skip_ = tk::control<tk::Button>(this, "LetterSkip");
  programVoiceButton_ = tk::control<tk::Button>(this, "LetterProgramVoice");
  finish_ = tk::control<tk::Button>(this, "LetterFinish");
  take_->setObjectName(QStringLiteral("LetterTake"));
  tk::prepareDevice(take_, QStringLiteral("WaveAudio"), QString());
  take_->hide();

  // One timeout per take: startTake starts the countdown afresh, and a stop by hand cancels it.
  longest_.setSingleShot(true);
  longest_.setInterval(longestTakeMs);
  connect(&longest_, &QTimer::timeout, this, &LetterRecorder::stopTake);
  connect(record_, &tk::Button::Click, this, &LetterRecorder::recordOrStop);
  connect(hear_, &tk::Button::Click, this, &LetterRecorder::hearTake);
  connect(keep_, &tk::Button::Click, this, &LetterRecorder::keepTake);
  connect(skip_, &tk::Button::Click, this, &LetterRecorder::skip);
  connect(programVoiceButton_, &tk::Button::Click, this, &LetterRecorder::useProgramVoice);
  connect(finish_, &tk::Button::Click, this, &QDialog::accept);
  // Comes last because it uses the controls and the take's device set up above.
  showWord();
}

LetterRecorder::~LetterRecorder() = default;

// Keeps the leading slash, since startTake appends the result directly to the program directory.
QString LetterRecorder::slotFile() const { return QString::fromLatin1(soundSlots[std::size_t(words_[at_].slot - 1)].file); }

// However the window goes (Finish, Escape, the window manager's close), a take running ends
// unsaved and the board is as before.
void LetterRecorder::done(int result) {
  longest_.stop();
  take_->device()->close();
  host_.lightTile(0);
  host_.focusKeyboard();
  QDialog::done(result);
}

// Expects at_ to be a valid index. Closing the device drops the previous word's take, so Hear and
// Keep stay off until stopTake has a new one.
void LetterRecorder::showWord() {
  const Word& word = words_[at_];
  haveTake_ = false;
  take_->device()->close();
  host_.lightTile(word.slot);
  prompt_->setCaption(QString::fromLatin1(word.text));
  record_->setText(QStringLiteral("Record"));
  hear_->setEnabled(false);
  keep_->setEnabled(false);
  // Only a sound whose shipped file was kept aside has something to put back.
  programVoiceButton_->setEnabled(programVoice_.isKeptAside(slotFile()));
  say(QStringLiteral("%1 of %2. Press Record, say \"%3\", then press Stop.%4")
          .arg(at_ + 1)
          .arg(words_.size())
          .arg(QString::fromLatin1(word.text))
          .arg(programVoice_.isKeptAside(slotFile()) ? QStringLiteral(" It speaks with your recording now.")
                                                 : QString()));
}

// The device's state decides, not the button's caption, which reads "Record" or "Again" when idle.
void LetterRecorder::recordOrStop() {
  if (take_->isRecording()) stopTake();
  else startTake();
}

// A fresh take each time: "Again" throws the last one away.
void LetterRecorder::startTake() {
  haveTake_ = false;
  // The take carries the name of the sound's real file, so keepTake can call save without naming a
  // target.
  take_->setFileName(host_.programDir() + slotFile());
  take_->openEmpty();
  take_->device()->record();
  record_->setText(QStringLiteral("Stop"));
  hear_->setEnabled(false);
  keep_->setEnabled(false);
  longest_.start();
  say(QStringLiteral("Listening. Say \"%1\", then press Stop.").arg(QString::fromLatin1(words_[at_].text)));
}

// The take is trimmed and levelled, then heard back at once.
void LetterRecorder::stopTake() {
  // Both the button and the timer lead here, so a call with no recording running must do nothing.
  if (!take_->isRecording()) return;
  longest_.stop();
  take_->device()->stop();
  record_->setText(QStringLiteral("Again"));
  // False means nothing was heard: Hear and Keep stay off, and the button already reads "Again"
  // for another try.
  haveTake_ = take_->levelRecording();
  hear_->setEnabled(haveTake_);
  keep_->setEnabled(haveTake_);
  if (!haveTake_) {
    say(QStringLiteral("Nothing was heard (is a microphone plugged in and switched on?). %1 was left as it "
                       "was.").arg(bareFileName(words_[at_].slot)));
    return;
  }
  hearTake();
  say(QStringLiteral("Listen. Keep it, or press Again to say it once more."));
}

void LetterRecorder::hearTake() {
  if (haveTake_) take_->device()->playWhole();
}

// The program's own file is copied aside before the first recording replaces it; when that
// or the save fails, the file stays as it was and the reason shows.
void LetterRecorder::keepTake() {
  if (!haveTake_) return;
  const QString name = bareFileName(words_[at_].slot);
  QString why;
  // Must be read before keepAside, which would hide whether the copy is new. An older copy has to
  // survive a failed save, because the file in use may then be an earlier recording and the copy
  // the only shipped one.
  const bool keptBefore = programVoice_.isKeptAside(slotFile());
  if (!programVoice_.keepAside(slotFile(), &why)) {
    say(QStringLiteral("%1 was left as it was: the program's own could not be kept aside. %2").arg(name, why));
    return;
  }
  if (!take_->save(&why)) {
    if (!keptBefore) programVoice_.forget(slotFile());  // the file is still the program's own
    say(QStringLiteral("%1 could not be saved, so it was left as it was. %2").arg(name, why));
    return;
  }
  // Has to come before at_ moves on, as it reopens the slot of the current word.
  reopenSlot();
  if (at_ + 1 < words_.size()) {
    ++at_;
    showWord();
    // showWord has just filled the status line, so the news is put in front of its text: "a.WAV
    // kept. 2 of ...".
    say(QStringLiteral("%1 kept. ").arg(name) + status_->text());
  } else {
    // On the last word at_ stays put, so it remains a valid index while the window closes.
    accept();
  }
}

// Saves nothing; a take still running is closed by showWord or, after the last word, by done.
void LetterRecorder::skip() {
  longest_.stop();
  if (at_ + 1 < words_.size()) {
    ++at_;
    showWord();
  } else {
    accept();
  }
}

// Stays on the same word. Success drops any take in hand through showWord, which also asks again
// whether a copy is kept aside; failure returns early and leaves the take as it was.
void LetterRecorder::useProgramVoice() {
  const QString name = bareFileName(words_[at_].slot);
  QString why;
  if (!programVoice_.restore(slotFile(), &why)) {
    say(QStringLiteral("The program's own %1 could not be put back. %2").arg(name, why));
    return;
  }
  reopenSlot();
  showWord();
  say(QStringLiteral("%1 speaks with the program's voice again. ").arg(name) + status_->text());
}

// The board's slot reads its file again, so the tile speaks what is there now.
void LetterRecorder::reopenSlot() {
  host_.sounds().reopen(boardSlot(words_[at_].slot));
}

// Replaces the whole status text, so callers that want to add to it read the old text first.
void LetterRecorder::say(const QString& text) { status_->setCaption(text); }
