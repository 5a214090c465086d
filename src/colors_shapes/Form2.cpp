/*
 * Builds the window from constant tables, ties the controls to the members by name, and turns
 * clicks into changes of the display. The constructor makes the devices and controls, then binds,
 * adds the menu and connects; Form_Load sets the start state and opens the sound devices, and
 * Form_Unload closes them. The colour and shape handlers share three things: the colour name in
 * cc, the flags tri, dia and str, and whether Image1 is hidden. A colour click reloads the picture
 * if one is showing and recolours Shape1 in either case, while a shape click swaps Shape1 and
 * Image1.
 */
#include "colors_shapes/Form2.h"

#include "app/Form1.h"
#include "chalkboard/Form3.h"
#include "platform/SafeFile.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"

#include <QDir>
#include <QMenuBar>
#include <array>

namespace {

using tk::Kind;

// Labels whose text colour the window does not give keep the label's own default: the
// system's button text, black (the window's white text colour is for the window itself).
constexpr tk::BgrColor labelText = 0x00000000;
constexpr tk::Font heading = {"Arial", 14.25};
constexpr tk::Font colourWord = {"Arial", 18};
// Red sits in the lowest byte and blue in the highest of the three, so 0x00FFFF00 is full blue and
// green without red.
constexpr tk::BgrColor cyan = 0x00FFFF00;
constexpr tk::BgrColor paleCyan = 0x00FFFF80;
// The ":/" prefix is a Qt resource path, built into the program; the sounds, shape pictures and
// teddy cursor are instead read from the program directory.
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

// The window's members, by the names of the table.
template <class T>
struct Binding {
  // A pointer to member needs no window, so the tables can be constants; the constructor applies
  // it with this->*.
  T* Form2::*member;
  const char* name;
};

// Each name must match a row of controls. A label left out here keeps its null pointer, and
// connectHandlers uses most of these members without a test.
constexpr Binding<tk::Label> labels[] = {
    {&Form2::Label1, "Label1"}, {&Form2::Label2, "Label2"}, {&Form2::Label3, "Label3"},
    {&Form2::Label4, "Label4"}, {&Form2::Label5, "Label5"}, {&Form2::Label6, "Label6"},
    {&Form2::Label7, "Label7"}, {&Form2::Label8, "Label8"}, {&Form2::Red, "Red"},
    {&Form2::Green, "Green"},   {&Form2::Blue, "Blue"},     {&Form2::Yellow, "Yellow"},
    {&Form2::White, "White"},   {&Form2::Purple, "Purple"}, {&Form2::Square, "Square"},
    {&Form2::Circle, "Circle"}, {&Form2::Rectangle, "Rectangle"}, {&Form2::Oval, "Oval"},
    {&Form2::Triangle, "Triangle"}, {&Form2::Diamond, "Diamond"}, {&Form2::Star, "Star"},
};
// The click handlers change only Shape1; the others are frames and the small drawings beside the
// shape names.
constexpr Binding<tk::Shape> shapes[] = {
    {&Form2::Shape1, "Shape1"}, {&Form2::Shape2, "Shape2"}, {&Form2::Shape3, "Shape3"},
    {&Form2::Shape4, "Shape4"}, {&Form2::Shape5, "Shape5"}, {&Form2::Shape6, "Shape6"},
    {&Form2::Shape7, "Shape7"},
};
// Image1 is the display, Image2 to Image4 are click targets in pictureShapes, and Image5 answers
// like the background.
constexpr Binding<tk::Image> images[] = {
    {&Form2::Image1, "Image1"}, {&Form2::Image2, "Image2"}, {&Form2::Image3, "Image3"},
    {&Form2::Image4, "Image4"}, {&Form2::Image5, "Image5"},
};

// The two sound devices: the choice sound and the other-click sound.
struct DeviceRow {
  MediaControl* Form2::*member;
  const char* name;
  // The leading slash is needed because the name is joined straight to nowDir, which gets no
  // separator of its own.
  const char* file;  // appended to the program directory
  int left, top;
};
constexpr DeviceRow devices[] = {
    {&Form2::MMControl1, "MMControl1", "/ding.WAV", 180, 120},
    {&Form2::MMControl2, "MMControl2", "/hono2.WAV", 180, 870},
};

// The colours: fill colour as &H text, converted when it is set, and the name `cc` holds.
struct ColourRow {
  tk::Label* Form2::*label;
  // Digits run blue, green, red: "&H0080FF" is blue 0, green 128, red 255, which gives orange.
  const char* fill;
  // Must be spelled exactly as in pictureFiles, since the files are found by comparing these
  // strings; a name without a match loads no picture.
  const char* name;
};
constexpr ColourRow colours[] = {
    {&Form2::Red, "&H0000FF", "red"},
    {&Form2::Green, "&H00FF00", "green"},
    {&Form2::Blue, "&HFF0000", "blue"},
    {&Form2::Yellow, "&H00FFFF", "yellow"},
    {&Form2::White, "&H0080FF", "orange"},
    {&Form2::Purple, "&HFF00FF", "purple"},
};

// The picture files, by colour name and picture shape (appended to the program directory).
enum PictureColumn { triangleFiles, diamondFiles, starFiles };
struct PictureFiles {
  const char* colour;
  // The order must follow the enum: file[diamondFiles] is file[1], the "dia" name.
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
  // Both targets must also stand in labels, or they are still null when connectHandlers reaches
  // them.
  tk::Label* Form2::*word;
  tk::Label* Form2::*overDrawing;
  tk::ShapeKind kind;
};
constexpr DrawnShapeRow drawnShapes[] = {
    {&Form2::Square, &Form2::Label5, tk::ShapeKind::Square},
    {&Form2::Circle, &Form2::Label6, tk::ShapeKind::Circle},
    {&Form2::Rectangle, &Form2::Label7, tk::ShapeKind::Rectangle},
    {&Form2::Oval, &Form2::Label8, tk::ShapeKind::Oval},
};

// The picture shapes, each with its two click targets, its flag and its column of files.
struct PictureShapeRow {
  tk::Label* Form2::*word;
  tk::Image* Form2::*picture;
  // Points at the flag that pictureShapeClick sets to 2; colourClick reads the same flags by name
  // to pick the column to reload.
  std::int16_t Form2::*flag;
  PictureColumn column;
};
constexpr PictureShapeRow pictureShapes[] = {
    {&Form2::Triangle, &Form2::Image2, &Form2::tri, triangleFiles},
    {&Form2::Diamond, &Form2::Image3, &Form2::dia, diamondFiles},
    {&Form2::Star, &Form2::Image4, &Form2::str, starFiles},
};

}  // namespace

// The order of the steps matters: controls must exist before they are looked up by name, and the
// members must be bound before connectHandlers uses them.
Form2::Form2() {
  setObjectName(QStringLiteral("Form2"));
  setCaption(QStringLiteral("   Tikko     Colors & Shapes"));
  setBackColor(0x00000000);
  // The palette is copied, changed in one role and set back, because Qt hands it out read-only.
  QPalette text = client()->palette();
  text.setColor(QPalette::WindowText, tk::toColor(0x00FFFFFF));
  client()->setPalette(text);
  setFixedNoControlBox();
  setWindowIcon(QIcon(tk::readPicture(QStringLiteral(":/stored/board.ico"))));
  // Filled before the menu is built, so the cursor handlers can dereference the optional without
  // testing it.
  pointer_.emplace(client(), tk::readCursor(QStringLiteral(":/stored/chalk.cur")));
  // A twip is 1/1440 inch, so at 96 dpi this is 659 by 434 pixels. Form_Load later calls
  // fillScreen, which takes over from this size.
  resize(tk::twipsRect(0, 0, 9885, 6510).size());

  // The devices lie at the bottom; the window gives them no visible role.
  for (const auto& row : devices) {
    auto* device = new MediaControl(client());
    device->setObjectName(QString::fromLatin1(row.name));
    device->setGeometry(tk::twipsRect(row.left, row.top, 420, 615));
    device->setTabStop(false);
    // An explicit hide is needed: Qt shows a window's children along with it unless they were
    // hidden themselves.
    device->hide();
    this->*row.member = device;
  }
  tk::buildControls(client(), controls);
  for (const auto& b : labels) this->*b.member = tk::control<tk::Label>(this, b.name);
  for (const auto& b : shapes) this->*b.member = tk::control<tk::Shape>(this, b.name);
  for (const auto& b : images) this->*b.member = tk::control<tk::Image>(this, b.name);
  buildMenu();
  connectHandlers();
}

// The raw pointers need no delete here, as the Qt parents destroy their children.
Form2::~Form2() = default;

void Form2::buildMenu() {
  curchange2 = menuBar()->addMenu(QStringLiteral("Cursor"));
  curchange2->setObjectName(QStringLiteral("curchange2"));
  // A menu and its action are separate objects, so each is given the name and can be found by it.
  curchange2->menuAction()->setObjectName(QStringLiteral("curchange2"));
  curpoint2 = curchange2->addAction(QStringLiteral("Pointer"));
  curpoint2->setObjectName(QStringLiteral("curpoint2"));
  curteddy2 = curchange2->addAction(QStringLiteral("Teddy"));
  curteddy2->setObjectName(QStringLiteral("curteddy2"));
  connect(curpoint2, &QAction::triggered, this, &Form2::curpoint2_Click);
  connect(curteddy2, &QAction::triggered, this, &Form2::curteddy2_Click);
}

// Needs every member used here to be bound already. Shapes get no connection; the small drawings
// are reached through the labels lying over them.
void Form2::connectHandlers() {
  connect(client(), &tk::ClientArea::Click, this, &Form2::Form_Click);
  for (tk::Label* heading : {Label2, Label3}) connect(heading, &tk::Label::Click, this, &Form2::Form_Click);
  for (tk::Image* picture : {Image1, Image5}) connect(picture, &tk::Image::Click, this, &Form2::Form_Click);
  connect(Label1, &tk::Label::Click, this, &Form2::Label1_Click);
  connect(Label4, &tk::Label::Click, this, &Form2::Label4_Click);
  // The row number is captured by value, because the lambda runs long after the loop has ended.
  // Passing this as context drops the connection when the window is destroyed.
  for (int i = 0; i < int(std::size(colours)); ++i)
    connect(this->*colours[i].label, &tk::Label::Click, this, [this, i] { colourClick(i); });
  // The word and the label over the drawing get copies of one lambda, so both clicks do the same:
  // "Circle" and Label6 both call drawnShapeClick(1).
  for (int i = 0; i < int(std::size(drawnShapes)); ++i) {
    const auto click = [this, i] { drawnShapeClick(i); };
    connect(this->*drawnShapes[i].word, &tk::Label::Click, this, click);
    connect(this->*drawnShapes[i].overDrawing, &tk::Label::Click, this, click);
  }
  for (int i = 0; i < int(std::size(pictureShapes)); ++i) {
    const auto click = [this, i] { pictureShapeClick(i); };
    connect(this->*pictureShapes[i].word, &tk::Label::Click, this, click);
    connect(this->*pictureShapes[i].picture, &tk::Image::Click, this, click);
  }
}

// ---- Load and unload ------------------------------------------------------

void Form2::Form_Load() {
  // 1.
  nowDir = platform::programDirectory();
  // 2. The selection state.
  cc = QStringLiteral("yellow");
  // No picture shape is chosen yet. This agrees with the controls table, where Image1 is hidden
  // and Shape1 is a rectangle with the yellow fill that cc names.
  dia = 0;
  tri = 0;
  str = 0;
  // 3, 4. Cover the screen.
  fillScreen();
  // 5, 6. Prepare both devices.
  for (const auto& row : devices) {
    // All settings come before the Open commands below, so each device is opened with its type and
    // file in place. The path needs nowDir, which is why the directory is fetched first.
    MediaControl* device = this->*row.member;
    device->setTabStop(false);
    device->setNotify(false);
    device->setWait(true);
    device->setShareable(false);
    device->setDeviceType(QStringLiteral("WaveAudio"));
    device->setFileName(nowDir + QString::fromLatin1(row.file));
  }
  // 7.
  MMControl1->setCommand(QStringLiteral("Open"));
  MMControl2->setCommand(QStringLiteral("Open"));
}

// Closes the two devices that Form_Load opened.
void Form2::Form_Unload() {
  MMControl1->setCommand(QStringLiteral("close"));
  MMControl2->setCommand(QStringLiteral("close"));
}

// ---- Sounds, navigation and pointer ----------------------------------------

void Form2::choiceSound() {
  // The play is followed by a return to the beginning, so the next choice rings from the start
  // again.
  MMControl1->setCommand(QStringLiteral("play"));
  MMControl1->setCommand(QStringLiteral("prev"));
}

// Same sequence on the second device, which keeps a position of its own.
void Form2::otherClickSound() {
  MMControl2->setCommand(QStringLiteral("play"));
  MMControl2->setCommand(QStringLiteral("prev"));
}

void Form2::Form_Click() { otherClickSound(); }

// The board is shown before this window hides, so one of the two is up throughout. The chosen
// colour and shape are left as they are.
void Form2::Label1_Click() {
  tk::Forms::get<Form1>().show();
  hide();
}

// The board is hidden too, in case it is showing; hiding a window that is already hidden does
// nothing in Qt.
void Form2::Label4_Click() {
  tk::Forms::get<Form1>().hide();
  hide();
  tk::Forms::get<Form3>().show();
}

void Form2::curpoint2_Click() { pointer_->setArrow(); }

// The file path starts with nowDir, so Form_Load must have run before this can find the cursor.
void Form2::curteddy2_Click() {
  pointer_->setCustom();
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy2.cur"));
}

// ---- Colour and shape choices -----------------------------------------------
// Visibility here is the control's own setting, which holds also while the window is hidden.

void Form2::colourClick(int row) {
  // The index is not checked; it comes from the loop in connectHandlers, which stays within the
  // table.
  const ColourRow& colour = colours[row];
  const QString name = QString::fromLatin1(colour.name);
  // Compares with name and not cc, because cc still holds the previous colour until step 6. With a
  // star showing, a click on Blue loads "/strblue.bmp".
  const auto loadFile = [&](PictureColumn column) {
    for (const auto& files : pictureFiles) {
      if (name == QLatin1String(files.colour))
        tk::loadPicture(Image1, nowDir + QString::fromLatin1(files.file[column]));
    }
  };
  // 1 to 3.
  if (tri == 2 && !Image1->isHidden()) loadFile(triangleFiles);
  if (dia == 2 && !Image1->isHidden()) loadFile(diamondFiles);
  if (str == 2 && !Image1->isHidden()) loadFile(starFiles);
  // 4.
  if (Image1->isHidden()) {
    Shape1->show();
    Image1->hide();
  }
  // 5.
  tk::BgrColor fill = 0;
  // Done even while a picture is showing, since drawnShapeClick sets no colour: red star, then
  // Blue, then Circle gives a blue circle. If the text does not parse, the old fill stays.
  if (tk::parseHexColor(QString::fromLatin1(colour.fill), &fill)) Shape1->setFillColor(fill);
  // 6.
  cc = name;
  // 7.
  choiceSound();
}

// Sets only the kind, as Shape1 already carries the latest fill. The picture flags keep their
// values, and the hidden Image1 is what stops colourClick from acting on them.
void Form2::drawnShapeClick(int row) {
  Shape1->show();
  Image1->hide();
  Shape1->setKind(drawnShapes[row].kind);
  choiceSound();
}

void Form2::pictureShapeClick(int row) {
  const PictureShapeRow& shape = pictureShapes[row];
  // 1, 2.
  Shape1->hide();
  Image1->show();
  // 3.
  tri = dia = str = 1;
  // All three are first set to 1, which clears an earlier 2. After Star, tri and dia are 1 and str
  // is 2.
  this->*shape.flag = 2;
  // 4. Every name is compared; cc holds exactly one of them.
  for (const auto& files : pictureFiles) {
    // The colour does not change here, so cc is the right key: Diamond clicked straight after
    // loading finds "yellow" and loads "/diayel.bmp".
    if (cc == QLatin1String(files.colour))
      tk::loadPicture(Image1, nowDir + QString::fromLatin1(files.file[shape.column]));
  }
  // 5.
  choiceSound();
}
