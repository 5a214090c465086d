// The board's way to the Colors and Shapes window: the "Colors and Shapes" label, framed by
// Shape3.
#include "app/Form1.h"

#include "chalkboard/Form3.h"
#include "colors_shapes/Form2.h"
#include "toolkit/ControlTable.h"

namespace {

// Topmost first. The label keeps its own pointer whatever the board's cursor menu chooses.
constexpr tk::ControlSpec entry[] = {
    {.name = "colorshapes", .kind = tk::Kind::Label, .caption = "Colors and Shapes",
     .left = 1020, .top = 5790, .width = 3180, .height = 525, .back = 0x00FF80FF, .fore = 0x00000000,
     .font = {"Arial", 14.25}, .pointer = ":/stored/go.ico"},
    {.name = "Shape3", .kind = tk::Kind::Shape, .left = 960, .top = 5790, .width = 3270, .height = 555,
     .shape = tk::ShapeKind::Rectangle, .border = 0x0000FFFF},
};

}  // namespace

void Form1::buildColorShapesEntry() {
  tk::buildControls(client(), entry);
  colorshapes = tk::control<tk::Label>(this, "colorshapes");
  Shape3 = tk::control<tk::Shape>(this, "Shape3");
  connect(colorshapes, &tk::Label::Click, this, &Form1::colorshapes_Click);
}

// Only the windows' visibility changes: a tune or a recording on the board goes on.
void Form1::colorshapes_Click() {
  hide();
  tk::Forms::get<Form2>().show();
  tk::Forms::get<Form3>().hide();
}
