#pragma once
// The voice recorder: a grown-up allows it for playing back only or for playing and
// recording; the child swaps the music strip for the recorder slot's bar, records six seconds
// into "/voice.wav" while the display counts, and plays it back.
//
// The mode lives in no variable: it is which of "Check1", "Label5" and "Label10" show. The
// "Record" caption shows only while the panel shows, so it never stands alone over the music
// strip. A new recording replaces the old one: "prev" puts the device at the start of the
// file before "record"; a "/voice.wav" that could not be opened is recorded afresh. A save
// that fails (a read-only file, a full disk) keeps the old file, and the program's message
// box tells the grown-up, once until a save works again.
//
// While recording is allowed the menu also offers the grown-up "Record the letters…" (the
// walk of LetterRecorder, which gives the board the family's own voice) and "Use the
// program's voice again", which puts every sound the walk replaced back as installed.

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

#include <QObject>
#include <cstdint>

class BoardHost;
class MediaControl;

class RecorderPanel : public QObject {
  Q_OBJECT
 public:
  // Finds its menu, "Menurecorder", in the window's menu bar.
  RecorderPanel(tk::Form& window, BoardHost& host);

  // The start-up hides the bar and its captions, whatever the design showed.
  void hideBar();

 private:
  void menuOpens();
  void allowPlayOnly();
  void allowPlayAndRecord();
  void disable();
  void applySwitch();  // the Click of "Check1"
  void startRecording();
  void playBack();
  void tick();
  void tellSaveFailed(const QString& why);
  void recordLetters();
  void useProgramVoiceAgain();

  MediaControl* recorder() const;

  BoardHost& host_;  // the board window, which owns this area
  tk::Form& window_;  // the same window, in front of which the letters' window opens
  // Controls and menu items, owned by the window as its children:
  tk::CheckBox* switch_ = nullptr;           // "Check1", the child's switch
  tk::Label* recordCaption_ = nullptr;       // "Label3", "Record"
  tk::Label* playCaption_ = nullptr;         // "Label4", "Play"
  tk::Label* playAndRecordMode_ = nullptr;   // "Label5"
  tk::Label* playOnlyMode_ = nullptr;        // "Label10"
  tk::Timer* seconds_ = nullptr;             // "Timer1", owned by the window
  QAction* playOnlyItem_ = nullptr;          // "RecordPlay"
  QAction* playAndRecordItem_ = nullptr;     // "menrecord"
  QAction* disableItem_ = nullptr;           // "mennorecord"
  QAction* lettersItem_ = nullptr;           // "menletters"
  QAction* programVoiceItem_ = nullptr;      // "menprogramvoice"
  std::int16_t counter = 0;                  // seconds recorded so far
  bool saveFailureTold_ = false;             // the grown-up heard of the failed saves since the last good one
};
