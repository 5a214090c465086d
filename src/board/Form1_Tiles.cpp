// The letter and number tiles and the board's other click responses.
#include "app/Form1.h"

#include "app/SoundSlots.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"

#include <array>

namespace {

constexpr tk::BgrColor green = 0x0000FF00;
constexpr tk::BgrColor yellow = 0x0000FFFF;
constexpr tk::BgrColor cyan = 0x00FFFF00;
constexpr tk::BgrColor red = 0x000000FF;
constexpr tk::BgrColor magenta = 0x00FF00FF;
constexpr tk::BgrColor boardColor = 0x008080FF;

struct Tile {
  const char* name;
  const char* caption;
  int left, top;
  tk::BgrColor colour;
  int slot;          // the sound slot it speaks from
  const char* text;  // what Label1 shows
};

// Four rows, 840 twips apart within a row. The colours cycle green, yellow, cyan, red,
// magenta, except "9", which is yellow.
constexpr std::array<Tile, 36> tileTable{{
    {"A", "A", 1080, 1560, green, 1, "A a"},
    {"B", "B", 1920, 1560, yellow, 2, "B b"},
    {"C", "C", 2760, 1560, cyan, 3, "C c"},
    {"D", "D", 3600, 1560, red, 4, "D d"},
    {"E", "E", 4440, 1560, magenta, 5, "E e"},
    {"F", "F", 5280, 1560, green, 6, "F f"},
    {"G", "G", 6120, 1560, yellow, 7, "G g"},
    {"H", "H", 6960, 1560, cyan, 8, "H h"},
    {"I", "I", 7800, 1560, red, 9, "I i"},
    {"J", "J", 1080, 2400, magenta, 10, "J j"},
    {"K", "K", 1920, 2400, green, 11, "K k"},
    {"L", "L", 2760, 2400, yellow, 12, "L l"},
    {"M", "M", 3600, 2400, cyan, 13, "M m"},
    {"N", "N", 4440, 2400, red, 14, "N n"},
    {"O", "O", 5280, 2400, magenta, 15, "O o"},
    {"P", "P", 6120, 2400, green, 16, "P p"},
    {"Q", "Q", 6960, 2400, yellow, 17, "Q q"},
    {"R", "R", 7800, 2400, cyan, 18, "R r"},
    {"S", "S", 1560, 3240, red, 19, "S s"},
    {"T", "T", 2400, 3240, magenta, 20, "T t"},
    {"U", "U", 3240, 3240, green, 21, "U u"},
    {"V", "V", 4080, 3240, yellow, 22, "V v"},
    {"W", "W", 4920, 3240, cyan, 23, "W w"},
    {"X", "X", 5760, 3240, red, 24, "X x"},
    {"Y", "Y", 6600, 3240, magenta, 25, "Y y"},
    {"Z", "Z", 7440, 3240, green, 26, "Z z"},
    {"C1", "1", 720, 4080, yellow, 31, "1"},
    {"C2", "2", 1560, 4080, cyan, 32, "2"},
    {"C3", "3", 2400, 4080, red, 33, "3"},
    {"C4", "4", 3240, 4080, magenta, 34, "4"},
    {"C5", "5", 4080, 4080, green, 35, "5"},
    {"C6", "6", 4920, 4080, yellow, 36, "6"},
    {"C7", "7", 5760, 4080, cyan, 37, "7"},
    {"C8", "8", 6600, 4080, red, 38, "8"},
    {"C9", "9", 7440, 4080, yellow, 39, "9"},
    {"C10", "10", 8280, 4080, green, 30, "10"},
}};

constexpr auto tileControls = [] {
  std::array<tk::ControlSpec, tileTable.size()> specs{};
  for (std::size_t i = 0; i < tileTable.size(); ++i) {
    const Tile& t = tileTable[i];
    specs[i] = {.name = t.name, .kind = tk::Kind::Label, .caption = t.caption,
                .left = t.left, .top = t.top, .width = 615, .height = 615,
                .back = t.colour, .font = {"Arial", 24}};
  }
  return specs;
}();

// Topmost first. The outlines lie over what they frame; the two picture boxes cover the
// keystroke box and the piled sound-slot controls.
constexpr tk::ControlSpec boardControls[] = {
    {.name = "Shape1", .kind = tk::Kind::Shape, .left = 360, .top = 1320, .width = 8895,
     .height = 3495, .border = yellow, .borderWidth = 3},
    {.name = "Shape2", .kind = tk::Kind::Shape, .left = 960, .top = 5100, .width = 3270,
     .height = 615, .border = yellow},
    {.name = "Label1", .kind = tk::Kind::Label, .left = 4545, .top = 4860, .width = 195,
     .height = 825, .back = boardColor, .fore = 0x00000000, .font = {"Arial", 36},
     .align = tk::Align::Left},
    {.name = "Label2", .kind = tk::Kind::Label, .caption = "Tikko", .left = 1020, .top = 5130,
     .width = 3150, .height = 585, .back = boardColor, .fore = red, .font = {"Arial", 18},
     .pointer = ":/stored/label2.ico"},
    {.name = "Image1", .kind = tk::Kind::Image, .left = 5265, .top = 5730, .width = 1020,
     .height = 855, .picture = ":/stored/teddy.ico"},
    {.name = "Picture1", .kind = tk::Kind::Label, .left = 6750, .top = 5910, .width = 645,
     .height = 555, .back = boardColor},
    {.name = "Picture2", .kind = tk::Kind::Label, .left = 0, .top = 5220, .width = 900,
     .height = 1215, .back = boardColor},
};

// A picture that cannot be read leaves the teddy as it was.
void showPicture(Form1& board, const char* file) {
  tk::loadPicture(board.Image1, board.nowDir + QLatin1String(file));
}

// "play" and at once "prev": the whole sound is heard, and the next "play" starts it from
// the beginning. A slot that never opened plays nothing.
void sound(Form1& board, int slotNumber) {
  if (slotNumber < 1 || slotNumber > int(soundSlots.size())) return;
  board.slot(slotNumber)->setCommand(QStringLiteral("play"));
  board.slot(slotNumber)->setCommand(QStringLiteral("prev"));
}

}  // namespace

void Form1::buildTiles() {
  tk::buildControls(client(), tileControls);
  tk::buildControls(client(), boardControls);
  Label1 = tk::control<tk::Label>(client(), "Label1");
  Label2 = tk::control<tk::Label>(client(), "Label2");
  Image1 = tk::control<tk::Image>(client(), "Image1");
  Picture1 = tk::control<tk::Label>(client(), "Picture1");
  Picture2 = tk::control<tk::Label>(client(), "Picture2");
  Shape1 = tk::control<tk::Shape>(client(), "Shape1");
  Shape2 = tk::control<tk::Shape>(client(), "Shape2");
  Label1->setAutoSize(true);

  for (std::size_t i = 0; i < tileTable.size(); ++i) {
    const Tile& row = tileTable[i];
    tiles[i] = tk::control<tk::Label>(client(), row.name);
    connect(tiles[i], &tk::Label::Click, this,
            [this, &row] { SayTile(row.slot, QString::fromLatin1(row.text)); });
  }
  connect(Label1, &tk::Label::Click, this, &Form1::Label1_Click);
  connect(Label2, &tk::Label::Click, this, &Form1::Label2_Click);
  connect(Image1, &tk::Image::Click, this, &Form1::SayOhOh);
  connect(Picture1, &tk::Label::Click, this, &Form1::SayOhOh);
  connect(Picture2, &tk::Label::Click, this, &Form1::SayOhOh);
}

void Form1::SayTile(int slotNumber, const QString& text) {
  showPicture(*this, "/TEDDY.ICO");
  sound(*this, slotNumber);
  Label1->setCaption(text);
}

void Form1::SayOhOh() {
  showPicture(*this, "/TEDHONO.ICO");
  sound(*this, ohOhSlot);
  Label1->setCaption(QStringLiteral("oh oh"));
}

void Form1::Label2_Click() {
  showPicture(*this, "/TEDBYE.ICO");
  sound(*this, hiSlot);
  Label1->setCaption(QStringLiteral("Hi"));
}

// The replay: the sound only; the picture and the caption stay.
void Form1::Label1_Click() { sound(*this, ohOhSlot); }

// A click on the board itself: in a gap between tiles, on an outline, on the empty part.
void Form1::Form_Click() { SayOhOh(); }
