#pragma once
// The board's middle: the letter and number tiles inside their outline, the large display,
// the name label, the teddy and the two picture boxes that cover the keystroke box and the
// piled sound-slot controls. Each tile speaks its letter or number; the other controls answer
// as the board's click responses say.

#include "board/Tiles.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

#include <QObject>
#include <QPalette>
#include <array>

class BoardHost;

class TileBoard : public QObject {
  Q_OBJECT
 public:
  // Builds its controls onto the window's client area, on top of what is there.
  TileBoard(tk::Form& window, BoardHost& host);

  void showCaption(const QString& text);
  // Loads the large display's font, which its first caption would otherwise load (a font
  // lookup and a font file read: a key's sound and letter come after it).
  void prepareCaption();
  void showTeddy(const char* file);
  // The answer to a click on nothing in particular.
  void sayOhOh();
  // The tile of sound slot `slot` shows inverted, its colour on black; the others as built.
  void lightTile(int slot);

 private:
  void sayTile(const Tile& tile);
  void sayHi();
  void replayOhOh();

  BoardHost& host_;  // the board window, which owns this area
  // Controls and menu items, owned by the window as its children:
  std::array<tk::Label*, tileCount> tiles_{};  // in the tile table's order
  std::array<QPalette, tileCount> unlit_;       // each tile's colours as built
  tk::Label* display_ = nullptr;    // "Label1", the large display
  tk::Label* nameLabel_ = nullptr;  // "Label2", the program's name
  tk::Image* teddy_ = nullptr;      // "Image1"
};
