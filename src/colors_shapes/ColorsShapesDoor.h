#pragma once
// The board's way to the Colors and Shapes window: the "Colors and Shapes" label, framed by
// "Shape3". Only the windows' visibility changes: a tune or a recording on the board goes on.

#include "toolkit/Form.h"
#include "toolkit/Windows.h"

#include <QObject>

class ColorsShapesDoor : public QObject {
  Q_OBJECT
 public:
  // Builds onto the board window's client area; `windows` is the window set (not owned).
  ColorsShapesDoor(tk::Form& board, tk::Windows& windows);

 private:
  void goThrough();

  tk::Windows& windows_;  // the window set, which owns the board
};
