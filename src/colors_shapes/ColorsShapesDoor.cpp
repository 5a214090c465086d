/*
 * Puts a clickable label and its border on the board window and, on a click, swaps the visible
 * windows.
 */
#include "colors_shapes/ColorsShapesDoor.h"

#include "toolkit/ControlTable.h"

namespace {

// Topmost first. The label keeps its own pointer whatever the board's cursor menu chooses.
constexpr tk::ControlSpec door[] = {
    {.name = "colorshapes", .kind = tk::Kind::Label, .caption = "Colors and Shapes",
     .left = 1020, .top = 5790, .width = 3180, .height = 525, .back = 0x00FF80FF, .fore = 0x00000000,
     .font = {"Arial", 14.25}, .pointer = ":/stored/go.ico"},
    {.name = "Shape3", .kind = tk::Kind::Shape, .left = 960, .top = 5790, .width = 3270, .height = 555,
     .shape = tk::ShapeKind::Rectangle, .border = 0x0000FFFF},
};

}  // namespace

// The label must be built before it can be looked up and connected. Only a reference to the window
// set is kept, so the set must outlive this object.
ColorsShapesDoor::ColorsShapesDoor(tk::Form& board, tk::Windows& windows) : windows_(windows) {
  tk::buildControls(board.client(), door);
  connect(tk::control<tk::Label>(&board, "colorshapes"), &tk::Label::Click, this, &ColorsShapesDoor::goThrough);
}

// Leaves Colors and Shapes as the one window of the three on show.
void ColorsShapesDoor::goThrough() {
  windows_.window(tk::WindowId::Board).hide();
  windows_.window(tk::WindowId::ColorsShapes).show();
  windows_.window(tk::WindowId::ChalkBoard).hide();
}
