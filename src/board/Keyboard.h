#pragma once
// The keyboard: typed characters land in the one-character box "Text1", hidden under
// "Picture1"; its change handler speaks letters and digits like their tiles and swallows the
// rest. The board window sees every key first and hands it to keyDown, which keeps the focus
// on the box.

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

#include <QObject>

class BoardHost;

class Keyboard : public QObject {
  Q_OBJECT
 public:
  Keyboard(tk::Form& window, BoardHost& host);

  // A key pressed anywhere on the board, before the control with the focus gets it.
  void keyDown(int keyCode);
  // Gives the box the focus; ignored while it cannot take it (see tk::giveFocus).
  void giveFocus();
  // The box takes the focus, also while the board is hidden: it gets it when the board shows.
  void takeFocus();
  // Readies what the first key typed would otherwise prepare (platform::prepareTyping):
  // false, doing nothing, while the box does not have the focus.
  bool prepareTyping();

 private:
  void textChanged();

  BoardHost& host_;  // the board window, which owns this area
  // Controls and menu items, owned by the window as its children:
  tk::TextBox* box_ = nullptr;  // "Text1"
};
