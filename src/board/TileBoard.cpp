/*
 * Builds the tiles and the controls around them, then answers their clicks through the window's
 * sound service, the large display and the teddy. The constructor creates the controls, looks them
 * up by name and connects them. After that, most click answers take the same path: swap the teddy
 * picture, play a slot, set the caption. Lighting a tile is separate: no click handler here does
 * it, so it happens only when lightTile is called from outside.
 */
#include "board/TileBoard.h"

#include "board/BoardHost.h"
#include "board/SoundSlots.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"

#include <QFontMetrics>
namespace {

using tilecolour::red;
using tilecolour::yellow;

// Derived from the tile table at compile time, so position, colour and caption have one source,
// and specs[i] always describes tileTable[i].
constexpr auto tileControls = [] {
  std::array<tk::ControlSpec, tileTable.size()> specs{};
  for (std::size_t i = 0; i < tileTable.size(); ++i) {
    const Tile& t = tileTable[i];
    specs[i] = {.name = t.name, .kind = tk::Kind::Label, .caption = t.caption,
                .left = t.left, .top = t.top, .width = tileSize, .height = tileSize,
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

}  // namespace

TileBoard::TileBoard(tk::Form& window, BoardHost& host) : host_(host) {
  QWidget* client = window.client();
  tk::buildControls(client, tileControls);
  tk::buildControls(client, boardControls);
  // The lookups go by object name, so both tables must be built before this point.
  display_ = tk::control<tk::Label>(client, "Label1");
  nameLabel_ = tk::control<tk::Label>(client, "Label2");
  teddy_ = tk::control<tk::Image>(client, "Image1");
  display_->setAutoSize(true);

  for (std::size_t i = 0; i < tileTable.size(); ++i) {
    const Tile& row = tileTable[i];
    tiles_[i] = tk::control<tk::Label>(client, row.name);
    // Taken after the build, which sets the colours, and before any lighting; lightTile relies on
    // it to undo an inversion.
    unlit_[i] = tiles_[i]->palette();
    // `row` refers to an element of the static tile table, not to a loop local, so the reference
    // outlives the constructor.
    connect(tiles_[i], &tk::Label::Click, this, [this, &row] { sayTile(row); });
  }
  connect(display_, &tk::Label::Click, this, &TileBoard::replayOhOh);
  connect(nameLabel_, &tk::Label::Click, this, &TileBoard::sayHi);
  connect(teddy_, &tk::Image::Click, this, &TileBoard::sayOhOh);
  for (const char* cover : {"Picture1", "Picture2"})
    connect(tk::control<tk::Label>(client, cover), &tk::Label::Click, this, &TileBoard::sayOhOh);
}

void TileBoard::showCaption(const QString& text) { display_->setCaption(text); }

void TileBoard::lightTile(int slot) {
  constexpr tk::BgrColor black = 0x00000000;
  for (std::size_t i = 0; i < tileTable.size(); ++i) {
    // Every tile is restored first, so the one lit before goes dark without being remembered. A
    // slot with no tile, such as 40 for the key "0", therefore just unlights the board.
    tiles_[i]->setPalette(unlit_[i]);
    if (tileTable[i].slot != slot) continue;
    tiles_[i]->setBackColor(black);
    // Slot 1 turns "A" from a green tile into green text on black.
    tiles_[i]->setForeColor(tileTable[i].colour);
  }
}
// Measuring makes Qt load the font; the result is dropped and the label stays unchanged.
void TileBoard::prepareCaption() { QFontMetrics(display_->font()).boundingRect(QStringLiteral("Wg")); }

void TileBoard::showTeddy(const char* file) {
  // Nothing is inserted between directory and name, so `file` must begin with a slash.
  tk::loadPicture(teddy_, host_.programDir() + QLatin1String(file));
}

// Clicking "10" plays slot 30 and displays "10".
void TileBoard::sayTile(const Tile& tile) {
  showTeddy("/TEDDY.ICO");
  host_.sounds().play(boardSlot(tile.slot));
  showCaption(QString::fromLatin1(tile.text));
}

void TileBoard::sayOhOh() {
  showTeddy("/TEDHONO.ICO");
  host_.sounds().play(boardSlot(ohOhSlot));
  showCaption(QStringLiteral("oh oh"));
}

void TileBoard::sayHi() {
  showTeddy("/TEDBYE.ICO");
  host_.sounds().play(boardSlot(hiSlot));
  showCaption(QStringLiteral("Hi"));
}

// The replay: the sound only; the picture and the caption stay.
void TileBoard::replayOhOh() { host_.sounds().play(boardSlot(ohOhSlot)); }
