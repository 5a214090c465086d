#pragma once
// Background music along the top of the board: three start buttons, a stop button, and the
// repeat check that starts a tune again each time it reaches its end. Every tune plays on the
// music slot, the sequencer.

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

#include <QObject>
#include <array>
#include <cstdint>

class BoardHost;

class MusicStrip : public QObject {
  Q_OBJECT
 public:
  MusicStrip(tk::Form& window, BoardHost& host);

  // The start-up's choice of tune, before any button is pressed.
  void chooseTune(const QString& file) { nextTune_ = file; }
  void showStarts(bool shown);
  // The stop button; the hidden start button the three share stays hidden.
  void showStop(bool shown);

 private:
  void startTune(int tune);
  void startChosenTune();  // the Click of "Startmusic"
  void stopTune();
  void checkRepeat();      // the music slot's StatusUpdate

  BoardHost& host_;  // the board window, which owns this area
  // Controls and menu items, owned by the window as its children:
  std::array<tk::Label*, 3> starts_{};  // "Label7", "Label8", "Label9"
  tk::Label* stop_ = nullptr;           // "Stopmusic"
  tk::Label* chosenStart_ = nullptr;    // "Startmusic", never shown
  QString nextTune_;                    // the tune the next start opens
  // The repeat check's readings: the tune's length, its position, and the point past which
  // it counts as finished (milliseconds).
  std::int32_t tl = 0, tp = 0, st = 0;
};
