#pragma once
// A window's controls written as data: one row a control, built by one loop.

#include "toolkit/Controls.h"

#include <span>

namespace tk {

enum class Kind { Label, TransparentLabel, Shape, Image, TextBox, ReadOnlyBox, Button, CheckBox, Frame };
enum class Align { Left, Center };

struct Font {
  const char* family = nullptr;  // nullptr: the window's default font
  double points = 0;
  bool bold = false;
};

struct ControlSpec {
  const char* name;
  Kind kind;
  const char* caption = "";
  int left = 0, top = 0, width = 0, height = 0;  // twips, from the client area or the frame
  BgrColor back = noColor;
  BgrColor fore = noColor;
  Font font = {};
  Align align = Align::Center;
  bool visible = true;
  const char* frame = nullptr;    // name of the frame it lies in
  const char* picture = nullptr;  // stored picture (a resource path)
  const char* pointer = nullptr;  // stored pointer picture (a resource path)
  ShapeKind shape = ShapeKind::Rectangle;
  BgrColor border = noColor;
  int borderWidth = 1;
  BgrColor fill = noColor;
  bool stretch = true;
};

QFont makeFont(const Font& font, const QFont& fallback);

// Builds the controls of a table on `client`, stacked topmost first, each with its name as
// objectName. A row that lies in a frame names it; the frame's row must come earlier.
void buildControls(QWidget* client, std::span<const ControlSpec> table);

// The control named `name` below `root`; asserts in debug builds when it is missing.
template <class T>
T* control(QObject* root, const char* name) {
  T* found = root->findChild<T*>(QString::fromLatin1(name));
  Q_ASSERT_X(found, "tk::control", name);
  return found;
}

}  // namespace tk
