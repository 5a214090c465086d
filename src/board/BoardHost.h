#pragma once
// What an area of the board sees of the board window: the sound slots, the large display,
// the teddy, the keystroke box's focus, and the other areas' controls that it switches. The
// board window implements it; an area gets it at construction and keeps it (not owned).

#include "toolkit/Units.h"

#include <QString>

class MediaControl;
namespace media {
class Sounds;
}

// The board's colour: its own background and that of the labels that look like part of it.
inline constexpr tk::BgrColor boardColor = 0x008080FF;

class BoardHost {
 public:
  // Sound slot n (1 to soundSlotCount): the control named "MMControl<n>", where a control is
  // what is wanted (the recorder's bar, the tune's status).
  virtual MediaControl* slot(int n) const = 0;
  // The sound service, where the slots play as boardSlot(n) (board/SoundSlots.h).
  virtual media::Sounds& sounds() = 0;
  // The program directory, taken at start-up; the board's files lie there.
  virtual QString programDir() const = 0;

  // The large display shows `text`.
  virtual void showCaption(const QString& text) = 0;
  // The teddy shows the picture `file` of the program directory ("/TEDDY.ICO"); a picture
  // that cannot be read leaves it as it was.
  virtual void showTeddy(const char* file) = 0;
  // The answer to a click on nothing in particular: the "oh oh" teddy, sound and caption.
  virtual void sayOhOh() = 0;
  // The tile that speaks from sound slot `n` stands out from the others (the grown-up is
  // recording its sound); any other number, 0 say, lights none.
  virtual void lightTile(int n) = 0;
  // The keystroke box takes the focus back, so the child's next key reaches it.
  virtual void focusKeyboard() = 0;

  // The music strip's buttons, which the recorder panel takes the place of.
  virtual void showMusicStarts(bool shown) = 0;  // the three start buttons
  virtual void showMusicStop(bool shown) = 0;    // the stop button

 protected:
  ~BoardHost() = default;
};
