/*
 * Builds a window where a child picks a colour and a shape and sees the result in a display area.
 * Constant tables describe the controls, colours, shapes and picture files; the constructor
 * creates the controls from them and connects clicks that carry only a table row. The click
 * handlers share the current colour name, three shape flags and the visibility of two overlapping
 * display controls, one for drawn shapes and one for bitmaps. Loading must run before a choice is
 * made, because it sets the program directory that picture paths start with and opens the two
 * sound devices.
 */
#include "colors_shapes/ColorsShapesWindow.h"

#include "toolkit/MediaControl.h"
#include "files/SafeFile.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"
#include "media/Sounds.h"
#include "toolkit/Sound.h"

#include <QDir>
#include <QMenuBar>
#include <array>

namespace {

using tk::Kind;

// Labels whose text colour the window does not give keep the label's own default: the
// system's button text, black (the window's white text colour is for the window itself).
constexpr tk::BgrColor labelText = 0x00000000;
// Fonts are a face name and a size; the headings, the shape names and the two navigation labels
// share this one.
constexpr tk::Font heading = {"Arial", 14.25};
constexpr tk::Font colourWord = {"Arial", 18};
// Colours are written blue, green, red from the high byte down, so this is blue FF, green FF, red
// 00.
constexpr tk::BgrColor cyan = 0x00FFFF00;
constexpr tk::BgrColor paleCyan = 0x00FFFF80;
// The ":/" prefix makes this a Qt resource built into the program, unlike the cursor, bitmap and
// wave files that are read from the program directory.
constexpr const char* goPointer = ":/stored/go.ico";

// Topmost first.
constexpr tk::ControlSpec controls[] = {
    // Colour panel
    {.name = "Label2", .kind = Kind::Label, .caption = "COLOR", .left = 4320, .top = 150, .width = 1635, .height = 315,
     .back = 0x0000FFFF, .fore = labelText, .font = heading},
    {.name = "Red", .kind = Kind::Label, .caption = "Red", .left = 4500, .top = 750, .width = 1275, .height = 435,
     .back = 0x000000FF, .fore = labelText, .font = colourWord},
    {.name = "Green", .kind = Kind::Label, .caption = "Green", .left = 4500, .top = 1350, .width = 1275, .height = 435,
     .back = 0x0000FF00, .fore = labelText, .font = colourWord},
    {.name = "Blue", .kind = Kind::Label, .caption = "Blue", .left = 4500, .top = 1950, .width = 1275, .height = 465,
     .back = 0x00FF0000, .fore = labelText, .font = colourWord},
    {.name = "Yellow", .kind = Kind::Label, .caption = "Yellow", .left = 4500, .top = 2580, .width = 1275, .height = 465,
     .back = 0x0000FFFF, .fore = labelText, .font = colourWord},
    {.name = "White", .kind = Kind::Label, .caption = "Orange", .left = 4500, .top = 3300, .width = 1275, .height = 465,
     .back = 0x000080FF, .fore = labelText, .font = colourWord},
    {.name = "Purple", .kind = Kind::Label, .caption = "Purple", .left = 4500, .top = 3960, .width = 1275, .height = 465,
     .back = 0x00FF00FF, .fore = labelText, .font = colourWord},
    {.name = "Shape2", .kind = Kind::Shape, .left = 4185, .top = 510, .width = 1950, .height = 4215,
     .shape = tk::ShapeKind::Rectangle, .border = 0x0000FF00, .borderWidth = 2},
    // Shape panel
    {.name = "Label3", .kind = Kind::Label, .caption = "SHAPE", .left = 6930, .top = 150, .width = 1635, .height = 315,
     .back = paleCyan, .fore = labelText, .font = heading},
    {.name = "Square", .kind = Kind::Label, .caption = "Square", .left = 6660, .top = 630, .width = 1455, .height = 375,
     .back = paleCyan, .fore = labelText, .font = heading},
    {.name = "Circle", .kind = Kind::Label, .caption = "Circle", .left = 6660, .top = 1170, .width = 1455, .height = 375,
     .back = paleCyan, .fore = labelText, .font = heading},
    {.name = "Rectangle", .kind = Kind::Label, .caption = "Rectangle", .left = 6705, .top = 1860, .width = 1410, .height = 405,
     .back = paleCyan, .fore = labelText, .font = heading},
    {.name = "Oval", .kind = Kind::Label, .caption = "Oval", .left = 6705, .top = 2730, .width = 1410, .height = 405,
     .back = paleCyan, .fore = labelText, .font = heading},
    {.name = "Triangle", .kind = Kind::Label, .caption = "Triangle", .left = 6705, .top = 3570, .width = 1410, .height = 405,
     .back = paleCyan, .fore = labelText, .font = heading},
    {.name = "Diamond", .kind = Kind::Label, .caption = "Diamond", .left = 6750, .top = 4350, .width = 1365, .height = 405,
     .back = cyan, .fore = labelText, .font = heading},
    {.name = "Star", .kind = Kind::Label, .caption = "Star", .left = 6750, .top = 4980, .width = 1365, .height = 405,
     .back = cyan, .fore = labelText, .font = heading},
    {.name = "Shape4", .kind = Kind::Shape, .left = 8415, .top = 660, .width = 330, .height = 375,
     .shape = tk::ShapeKind::Square, .fill = cyan},
    {.name = "Shape5", .kind = Kind::Shape, .left = 8415, .top = 1170, .width = 330, .height = 375,
     .shape = tk::ShapeKind::Circle, .fill = cyan},
    {.name = "Shape6", .kind = Kind::Shape, .left = 8460, .top = 1770, .width = 330, .height = 585,
     .shape = tk::ShapeKind::Rectangle, .fill = cyan},
    {.name = "Shape7", .kind = Kind::Shape, .left = 8460, .top = 2580, .width = 330, .height = 645,
     .shape = tk::ShapeKind::Oval, .fill = cyan},
    // The transparent labels take the clicks on the small drawings; shapes take none.
    {.name = "Label5", .kind = Kind::TransparentLabel, .left = 8400, .top = 660, .width = 375, .height = 375},
    {.name = "Label6", .kind = Kind::TransparentLabel, .left = 8400, .top = 1140, .width = 375, .height = 435},
    {.name = "Label7", .kind = Kind::TransparentLabel, .left = 8460, .top = 1740, .width = 375, .height = 675},
    {.name = "Label8", .kind = Kind::TransparentLabel, .left = 8400, .top = 2520, .width = 495, .height = 735},
    {.name = "Image2", .kind = Kind::Image, .left = 8460, .top = 3540, .width = 375, .height = 495,
     .picture = ":/stored/cs_image2.bmp"},
    {.name = "Image3", .kind = Kind::Image, .left = 8460, .top = 4260, .width = 375, .height = 495,
     .picture = ":/stored/cs_image3.bmp"},
    {.name = "Image4", .kind = Kind::Image, .left = 8415, .top = 4950, .width = 465, .height = 495,
     .picture = ":/stored/cs_image4.bmp"},
    {.name = "Shape3", .kind = Kind::Shape, .left = 6435, .top = 510, .width = 2805, .height = 5175,
     .shape = tk::ShapeKind::Rectangle, .border = 0x000000FF, .borderWidth = 2},
    // Display area
    {.name = "Shape1", .kind = Kind::Shape, .left = 1035, .top = 360, .width = 2310, .height = 3975,
     .shape = tk::ShapeKind::Rectangle, .border = 0x00000000, .borderWidth = 1, .fill = 0x0000FFFF},
    {.name = "Image1", .kind = Kind::Image, .left = 810, .top = 900, .width = 2760, .height = 2745,
     .visible = false, .picture = ":/stored/cs_image1.bmp", .stretch = false},
    // Navigation and teddy
    {.name = "Label4", .kind = Kind::Label, .caption = "GoTo  Chalk Board", .left = 270, .top = 4740, .width = 3465,
     .height = 645, .back = 0x0080FF80, .fore = 0x00404040, .font = heading, .pointer = goPointer},
    {.name = "Label1", .kind = Kind::Label, .caption = "GoTo   Tikko", .left = 270, .top = 5580, .width = 3480,
     .height = 645, .back = 0x008080FF, .fore = 0x000000FF, .font = heading, .pointer = goPointer},
    {.name = "Image5", .kind = Kind::Image, .left = 4275, .top = 5100, .width = 1560, .height = 1305,
     .picture = ":/stored/cs_image5.ico"},
};

// An entry with `.menu` goes into the menu of that name; the one without it is the menu itself.
// The two item names are looked up again in connectHandlers, so a rename has to be made in both
// places.
constexpr tk::MenuSpec menus[] = {
    {.name = "curchange2", .caption = "Cursor"},
    {.name = "curpoint2", .caption = "Pointer", .menu = "curchange2"},
    {.name = "curteddy2", .caption = "Teddy", .menu = "curchange2"},
};

// The two sound devices: the choice sound and the other-click sound, at the bottom of the
// window; it gives them no visible role.
constexpr tk::ControlSpec devices[] = {
    {.name = "MMControl1", .kind = Kind::Device, .left = 180, .top = 120, .width = 420, .height = 615,
     .visible = false},
    {.name = "MMControl2", .kind = Kind::Device, .left = 180, .top = 870, .width = 420, .height = 615,
     .visible = false},
};
// Both names begin with a slash because they are joined straight onto the program directory.
constexpr const char* choiceSoundFile = "/ding.WAV";
constexpr const char* otherSoundFile = "/hono2.WAV";
// Their slots in the sound service (media/Sounds.h numbers the windows' slots).
constexpr media::SlotId choiceSlot{101};
constexpr media::SlotId otherSlot{102};

// The colours: fill colour as &H text, converted when it is set, and the name `cc` holds.
struct ColourRow {
  // The control's name in the table above, not its caption: the row "White" belongs to the label
  // captioned "Orange".
  const char* label;
  // Digits run blue, green, red: "&H0080FF" is blue 00, green 80, red FF, which gives orange.
  const char* fill;
  // Must be spelled exactly as in `pictureFiles`, since the two are matched by string comparison;
  // a name without a match loads no picture.
  const char* name;
};
constexpr ColourRow colours[] = {
    {"Red", "&H0000FF", "red"},
    {"Green", "&H00FF00", "green"},
    {"Blue", "&HFF0000", "blue"},
    {"Yellow", "&H00FFFF", "yellow"},
    {"White", "&H0080FF", "orange"},
    {"Purple", "&HFF00FF", "purple"},
};

// The picture files, by colour name and picture shape (appended to the program directory).
enum PictureColumn { triangleFiles, diamondFiles, starFiles };
// The files of a row stand in the order of PictureColumn, because the column value is used
// directly as the array index: for "red", starFiles (2) picks "/strred.bmp".
struct PictureFiles {
  const char* colour;
  std::array<const char*, 3> file;  // by PictureColumn
};
constexpr PictureFiles pictureFiles[] = {
    {"red", {"/trired.bmp", "/diared.bmp", "/strred.bmp"}},
    {"green", {"/trigreen.bmp", "/diagreen.bmp", "/strgreen.bmp"}},
    {"blue", {"/triblue.bmp", "/diablue.bmp", "/strblue.bmp"}},
    {"yellow", {"/triyel.bmp", "/diayel.bmp", "/stryel.bmp"}},
    {"orange", {"/triorg.bmp", "/diaorg.bmp", "/strorg.bmp"}},
    {"purple", {"/tripurp.bmp", "/diapurp.bmp", "/strpurp.bmp"}},
};

// The drawn shapes, each with its two click targets: the word and the label over the drawing.
struct DrawnShapeRow {
  // Both fields are control names, looked up as labels when the clicks are connected.
  const char* word;
  const char* overDrawing;
  tk::ShapeKind kind;
};
constexpr DrawnShapeRow drawnShapes[] = {
    {"Square", "Label5", tk::ShapeKind::Square},
    {"Circle", "Label6", tk::ShapeKind::Circle},
    {"Rectangle", "Label7", tk::ShapeKind::Rectangle},
    {"Oval", "Label8", tk::ShapeKind::Oval},
};

// The picture shapes, each with its two click targets and its column of files (which also
// names its flag).
struct PictureShapeRow {
  // The word is looked up as a label but the small picture as an image, so a name has to belong to
  // a control of the matching kind.
  const char* word;
  const char* picture;
  PictureColumn column;
};
constexpr PictureShapeRow pictureShapes[] = {
    {"Triangle", "Image2", triangleFiles},
    {"Diamond", "Image3", diamondFiles},
    {"Star", "Image4", starFiles},
};

}  // namespace

// The order matters: controls and menu items are found by name, so they have to be built before
// the lookups and before connectHandlers runs. The window set is kept by reference and is used by
// the navigation and sound handlers.
ColorsShapesWindow::ColorsShapesWindow(tk::Windows& windows) : windows_(windows) {
  setObjectName(QStringLiteral("Form2"));
  setCaption(QStringLiteral("   Tikko     Colors & Shapes"));
  setBackColor(0x00000000);
  QPalette text = client()->palette();
  text.setColor(QPalette::WindowText, tk::toColor(0x00FFFFFF));
  client()->setPalette(text);
  setFixedNoControlBox();
  setWindowIcon(QIcon(tk::readPicture(QStringLiteral(":/stored/board.ico"))));
  // Starts with the chalk pointer from the resources; the Cursor menu changes this same pointer
  // object later.
  pointer_.emplace(client(), QStringLiteral(":/stored/chalk.cur"));
  resize(tk::twipsRect(0, 0, 9885, 6510).size());

  // Bottom first: the devices, then the controls over them.
  tk::buildControls(client(), devices);
  tk::buildControls(client(), controls);
  // The names must match the `devices` table, as the results are used right away to attach the
  // sounds.
  choiceSound_ = tk::control<MediaControl>(this, "MMControl1");
  otherSound_ = tk::control<MediaControl>(this, "MMControl2");
  // The click handlers play by slot number and not through the control, so each slot needs its
  // device attached before the first click.
  windows_.sounds().attach(choiceSlot, choiceSound_->device());
  windows_.sounds().attach(otherSlot, otherSound_->device());
  displayShape_ = tk::control<tk::Shape>(this, "Shape1");
  displayPicture_ = tk::control<tk::Image>(this, "Image1");
  tk::buildMenus(menuBar(), menus);
  connectHandlers();
}

ColorsShapesWindow::~ColorsShapesWindow() = default;

// Wires clicks to handlers by control name. Passing `this` as the context object makes Qt drop the
// connections when the window is destroyed.
void ColorsShapesWindow::connectHandlers() {
  const auto label = [this](const char* name) { return tk::control<tk::Label>(this, name); };
  const auto image = [this](const char* name) { return tk::control<tk::Image>(this, name); };
  connect(client(), &tk::ClientArea::Click, this, &ColorsShapesWindow::otherClick);
  // Inside this loop `heading` is a control name and hides the font constant of the same name.
  for (const char* heading : {"Label2", "Label3"})
    connect(label(heading), &tk::Label::Click, this, &ColorsShapesWindow::otherClick);
  for (const char* picture : {"Image1", "Image5"})
    connect(image(picture), &tk::Image::Click, this, &ColorsShapesWindow::otherClick);
  connect(label("Label1"), &tk::Label::Click, this, &ColorsShapesWindow::goToBoard);
  connect(label("Label4"), &tk::Label::Click, this, &ColorsShapesWindow::goToChalkBoard);
  connect(tk::control<QAction>(this, "curpoint2"), &QAction::triggered, this, &ColorsShapesWindow::showArrow);
  connect(tk::control<QAction>(this, "curteddy2"), &QAction::triggered, this, &ColorsShapesWindow::showTeddy);
  // The row index is captured by value; a reference would outlive the loop variable. It indexes
  // `colours`, so rows can be added or moved without touching the handler, as long as each names
  // an existing label.
  for (int i = 0; i < int(std::size(colours)); ++i)
    connect(label(colours[i].label), &tk::Label::Click, this, [this, i] { colourClick(i); });
  for (int i = 0; i < int(std::size(drawnShapes)); ++i) {
    // One handler serves both targets, so clicking the word "Circle" and clicking the small
    // drawing both arrive with row 1.
    const auto click = [this, i] { drawnShapeClick(i); };
    connect(label(drawnShapes[i].word), &tk::Label::Click, this, click);
    connect(label(drawnShapes[i].overDrawing), &tk::Label::Click, this, click);
  }
  for (int i = 0; i < int(std::size(pictureShapes)); ++i) {
    const auto click = [this, i] { pictureShapeClick(i); };
    connect(label(pictureShapes[i].word), &tk::Label::Click, this, click);
    connect(image(pictureShapes[i].picture), &tk::Image::Click, this, click);
  }
}

// ---- Load and unload ------------------------------------------------------

QStringList ColorsShapesWindow::waveFiles(const QString& programDir) {
  // Uses the same constants and the same order as Form_Load: choice sound first, then the
  // other-click sound.
  return {programDir + QLatin1String(choiceSoundFile), programDir + QLatin1String(otherSoundFile)};
}

void ColorsShapesWindow::Form_Load() {
  // Comes first because the wave paths below, and later the picture and teddy cursor paths, are
  // built from it.
  nowDir = files::programDirectory();
  // The selection state.
  cc = QStringLiteral("yellow");
  // Zero means that no picture shape has been chosen yet. "yellow" above agrees with the yellow
  // fill Shape1 has in the control table, so choosing the star straight after loading shows
  // "/stryel.bmp" in the colour already on display.
  dia = 0;
  tri = 0;
  str = 0;
  fillScreen();
  // Each device gets its type and file before the "Open" command is given to it.
  tk::prepareDevice(choiceSound_, QStringLiteral("WaveAudio"), nowDir + QLatin1String(choiceSoundFile));
  tk::prepareDevice(otherSound_, QStringLiteral("WaveAudio"), nowDir + QLatin1String(otherSoundFile));
  choiceSound_->setCommand(QStringLiteral("Open"));
  otherSound_->setCommand(QStringLiteral("Open"));
}

// Counterpart of the two "Open" commands in Form_Load.
void ColorsShapesWindow::Form_Unload() {
  choiceSound_->setCommand(QStringLiteral("close"));
  otherSound_->setCommand(QStringLiteral("close"));
}

// ---- Sounds, navigation and pointer ----------------------------------------

void ColorsShapesWindow::otherClick() { windows_.sounds().play(otherSlot); }

void ColorsShapesWindow::goToBoard() {
  windows_.window(tk::WindowId::Board).show();
  hide();
}

// Hides the board as well as this window, so that of the three only the chalk board is left
// showing.
void ColorsShapesWindow::goToChalkBoard() {
  windows_.window(tk::WindowId::Board).hide();
  hide();
  windows_.window(tk::WindowId::ChalkBoard).show();
}

void ColorsShapesWindow::showArrow() { pointer_->setArrow(); }

// Takes the cursor from a file in the program directory, so it depends on `nowDir` having been set
// by Form_Load.
void ColorsShapesWindow::showTeddy() {
  pointer_->setCustom();
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy2.cur"));
}

// ---- Colour and shape choices -----------------------------------------------
// Visibility here is the control's own setting, which holds also while the window is hidden.

std::int16_t& ColorsShapesWindow::pictureFlag(int column) {
  // Returns a reference so that the caller can assign through it. A column that is neither
  // triangle nor diamond is taken as the star.
  return column == triangleFiles ? tri : column == diamondFiles ? dia : str;
}

// A picture that cannot be read leaves the display empty: the picture it showed before is
// another colour's or another shape's, and would answer the child wrongly.
void ColorsShapesWindow::showPicture(const QString& path) {
  // Only the content is cleared, not the visibility, so Image1 still counts as the shown control.
  // If the yellow star cannot be read, a click on Red still finds the star chosen and tries
  // "/strred.bmp".
  if (!tk::loadPicture(displayPicture_, path)) {
    displayPicture_->setPicture(QPixmap());
    displayPicture_->setPictureSource(QString());
  }
}

// Applies a colour to whichever control is on display and remembers it for the other one, so that
// a later switch between drawn and picture shapes keeps the colour.
void ColorsShapesWindow::colourClick(int row) {
  const ColourRow& colour = colours[row];
  const QString name = QString::fromLatin1(colour.name);
  // Compares with the new `name` and not with `cc`, which still holds the previous colour at this
  // point.
  const auto loadFile = [&](PictureColumn column) {
    for (const auto& files : pictureFiles) {
      if (name == QLatin1String(files.colour)) showPicture(nowDir + QString::fromLatin1(files.file[column]));
    }
  };
  // A picture shape shown takes the new colour's picture.
  if (tri == 2 && !displayPicture_->isHidden()) loadFile(triangleFiles);
  if (dia == 2 && !displayPicture_->isHidden()) loadFile(diamondFiles);
  if (str == 2 && !displayPicture_->isHidden()) loadFile(starFiles);
  // With no picture on display the drawn shape has to be the visible one; this keeps the two
  // controls from both being hidden.
  if (displayPicture_->isHidden()) {
    displayShape_->show();
    displayPicture_->hide();
  }
  tk::BgrColor fill = 0;
  // Done even while a picture covers the display, so a drawn shape chosen next already has this
  // colour. Text that does not parse leaves the old fill in place.
  if (tk::parseHexColor(QString::fromLatin1(colour.fill), &fill)) displayShape_->setFillColor(fill);
  // pictureShapeClick picks its file by this name, also when the colour was chosen while a drawn
  // shape was showing.
  cc = name;
  windows_.sounds().play(choiceSlot);
}

// Only the kind changes here; the fill was already set by the last colour click. The picture flags
// keep their values, which is why colourClick also checks whether the picture is hidden.
void ColorsShapesWindow::drawnShapeClick(int row) {
  displayShape_->show();
  displayPicture_->hide();
  displayShape_->setKind(drawnShapes[row].kind);
  windows_.sounds().play(choiceSlot);
}

void ColorsShapesWindow::pictureShapeClick(int row) {
  const PictureShapeRow& shape = pictureShapes[row];
  displayShape_->hide();
  displayPicture_->show();
  // Resetting all three before marking one keeps a single 2 among them. Choosing Diamond after
  // Star gives tri 1, dia 2, str 1.
  tri = dia = str = 1;
  pictureFlag(shape.column) = 2;
  // Every name is compared; cc holds exactly one of them.
  for (const auto& files : pictureFiles) {
    // With `cc` "blue" and the Triangle row, this shows "/triblue.bmp" from the program directory.
    if (cc == QLatin1String(files.colour)) showPicture(nowDir + QString::fromLatin1(files.file[shape.column]));
  }
  windows_.sounds().play(choiceSlot);
}
