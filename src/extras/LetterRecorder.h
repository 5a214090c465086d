#pragma once
// The grown-up's walk through the sounds the board speaks, to give it the family's own voice:
// each letter and number in turn (its tile lit on the board), then "0", "Hi", "oh oh" and
// "Good Bye". Record, say it, Stop: the word is trimmed, brought to the loudness of the
// program's own voice and played back; Keep writes it as that sound's file in the program
// directory (the program's own file kept aside first, see ProgramVoice) and the board speaks
// it from then on. Again records once more, Skip leaves the sound as it is, Finish ends the
// walk at any point. "Program's voice" gives the shown sound its shipped file back.
//
// A small modal window of the board's, so it stays in front of the full-screen board; the
// board's keys lock stays as it is. A take that heard nothing, or a save that is refused or
// cut short, leaves the old file and says why in the window.

#include "extras/ProgramVoice.h"
#include "toolkit/Controls.h"

#include <QDialog>
#include <QTimer>
#include <vector>

class BoardHost;
class MediaControl;

class LetterRecorder : public QDialog {
  Q_OBJECT
 public:
  struct Word {
    int slot;          // the sound slot that speaks it
    const char* text;  // what the window shows
  };
  // The sounds in the order the walk offers them.
  static std::vector<Word> words();

  // `board` is the window it stays in front of (and its parent, which owns it).
  LetterRecorder(QWidget* board, BoardHost& host);
  ~LetterRecorder() override;

  int current() const { return int(at_); }  // index into words()

 protected:
  void done(int result) override;

 private:
  void showWord();
  void recordOrStop();
  void startTake();
  void stopTake();
  void hearTake();
  void keepTake();
  void skip();
  void useProgramVoice();
  void reopenSlot();
  void say(const QString& text);
  QString slotFile() const;  // the shown sound's file, "/a.WAV"

  BoardHost& host_;  // the board window, which outlives this window
  ProgramVoice programVoice_;
  std::vector<Word> words_;
  std::size_t at_ = 0;
  bool haveTake_ = false;
  MediaControl* take_;  // the recording in hand; a child of this window
  QTimer longest_;      // a take that is never stopped ends by itself
  // Controls, owned by this window as its children:
  tk::Label* prompt_ = nullptr;   // "LetterPrompt", the word to say
  tk::Label* status_ = nullptr;   // "LetterStatus", what happened and what to do next
  tk::Button* record_ = nullptr;  // "LetterRecord": Record, Stop, Again
  tk::Button* hear_ = nullptr;    // "LetterHear"
  tk::Button* keep_ = nullptr;    // "LetterKeep"
  tk::Button* skip_ = nullptr;    // "LetterSkip"
  tk::Button* programVoiceButton_ = nullptr;  // "LetterProgramVoice"
  tk::Button* finish_ = nullptr;  // "LetterFinish"
};
