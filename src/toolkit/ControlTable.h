#pragma once
// A window's controls written as data: one row a control, built by one loop.

#include "toolkit/Controls.h"

#include <span>

class QMenuBar;

namespace tk {

// MultiLineBox: read-only, several lines, with a scroll bar. Device: a multimedia device
// (MediaControl), out of the tab order.
enum class Kind {
  Label, TransparentLabel, Shape, Image, TextBox, ReadOnlyBox, MultiLineBox, Button, CheckBox,
  Frame, Device
};
enum class Align { Left, Center };

struct Font {
  const char* family = nullptr;  // nullptr: the window's default font
  double points = 0;
  bool bold = false;
};

// A text colour: the system's window-text colour, read when the control is built.
inline constexpr BgrColor systemTextColor = 0xFFFFFFFEu;

struct ControlSpec {
  const char* name;
  Kind kind;
  const char* caption = "";
  int left = 0, top = 0, width = 0, height = 0;  // twips, from the client area or the frame
  BgrColor back = noColor;
  BgrColor fore = noColor;  // noColor: the toolkit's default text colour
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
// Gives `widget` (a client area, say) a font in design points at the zoom, and keeps it so
// that relayoutControls makes it anew at another zoom.
void setDesignFont(QWidget* widget, const Font& font);

// Builds the controls of a table on `client`, each with its name as objectName. A row that
// lies in a frame names it; the frame's row must come earlier.
//
// The stacking, the same in every window: a table lists its controls topmost first, and a
// window builds its tables bottom first, so each table's controls lie on top of those built
// before it.
void buildControls(QWidget* client, std::span<const ControlSpec> table);

// Lays out again, at the present zoom, every control built below `client`: its place and size,
// its font, its outline's width, its stored picture and pointer, a caption fitted to its box.
// What the handlers made of a control since it was built stays: its caption, colours, whether
// it shows, a picture or pointer read from the program directory.
void relayoutControls(QWidget* client);

// A window's menu bar as data: a row without `menu` is a menu of the bar, in the order of
// the table; an item names the menu it lies in, whose row comes earlier. Menus and items get
// their names as objectName (a menu's action too), so handlers find them by name.
struct MenuSpec {
  const char* name;
  const char* caption;
  const char* menu = nullptr;
  bool visible = true;
};

void buildMenus(QMenuBar* bar, std::span<const MenuSpec> table);

// The control named `name` below `root`; asserts in debug builds when it is missing.
template <class T>
T* control(QObject* root, const char* name) {
  T* found = root->findChild<T*>(QString::fromLatin1(name));
  Q_ASSERT_X(found, "tk::control", name);
  return found;
}

}  // namespace tk
