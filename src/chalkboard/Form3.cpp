/*
 * Draws chalk dots on a ChalkSurface and lets boxes, labels and menus change how the next dots
 * look. The constructor builds the controls from tables, finds them by name, then makes the menus
 * and connects the handlers. A click on a colour box or width label only stores colorc or brush;
 * Form_MouseMove copies both to the surface, and the drawing flag, set and cleared by the button
 * handlers, decides whether a dot is made. The menus keep colorbg, the background and the teddy
 * picture in step. Form_Load sets nowDir, on which later file names are built.
 */
#include "chalkboard/Form3.h"

#include "app/Form1.h"
#include "colors_shapes/Form2.h"
#include "platform/SafeFile.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"

#include <QDir>
#include <QEvent>
#include <QLayout>
#include <QMenuBar>

namespace {

using tk::Kind;

constexpr const char* brushPointer = ":/stored/brush.cur";
constexpr tk::BgrColor cyan = 0x00FFFF00;
// Twips from the top of the client area. Controls inside Frame1 are placed from the frame's own
// corner, so Black with top 90 lies at 4620 + 90 = 4710, level with Purple. fitFrame uses the same
// number, which keeps the row of boxes lined up when the frame is resized.
constexpr int frameTop = 4620;  // the board proper is the part of the window above the frame
// The menu handlers store one of these two values in colorbg and Curselect_Click compares against
// them, so board colour and enabled teddy item agree only while both sides use the same constants.
constexpr std::int32_t blackBoard = 0;
constexpr std::int32_t whiteBoard = 16777215;

// Topmost first. The colour boxes at window level lie on top of Frame1; seen from the frame
// the seven boxes form one row along its top edge.
constexpr tk::ControlSpec controls[] = {
    {.name = "Purple", .kind = Kind::ReadOnlyBox, .caption = "Purple", .left = 3870, .top = 4710, .width = 555,
     .height = 555, .back = 0x00FF00FF, .pointer = brushPointer},
    {.name = "Yellow", .kind = Kind::ReadOnlyBox, .caption = "Yellow", .left = 3240, .top = 4710, .width = 555,
     .height = 555, .back = 0x0000FFFF, .pointer = brushPointer},
    {.name = "Green", .kind = Kind::ReadOnlyBox, .caption = "Green", .left = 2610, .top = 4710, .width = 555,
     .height = 555, .back = 0x0000FF00, .pointer = brushPointer},
    {.name = "Blue", .kind = Kind::ReadOnlyBox, .caption = "Blue", .left = 1980, .top = 4710, .width = 555,
     .height = 555, .back = 0x00FF0000, .pointer = brushPointer},
    {.name = "Red", .kind = Kind::ReadOnlyBox, .caption = "Red", .left = 1350, .top = 4710, .width = 555,
     .height = 555, .back = 0x000000FF, .pointer = brushPointer},
    // The system window colour: the box's own default.
    {.name = "White", .kind = Kind::ReadOnlyBox, .caption = "White", .left = 90, .top = 4740, .width = 555,
     .height = 555, .pointer = brushPointer},
    {.name = "Frame1", .kind = Kind::Frame, .left = 0, .top = frameTop, .width = 9600, .height = 2865,
     .back = 0x00808080},
    {.name = "Clear", .kind = Kind::Button, .caption = "New", .left = 6210, .top = 450, .width = 1050,
     .height = 1095, .back = 0x00C0C0C0, .font = {"Arial", 12}, .frame = "Frame1",
     .pointer = ":/stored/eraser.cur"},
    {.name = "Command1", .kind = Kind::Button, .caption = "GoTo Colors and Shapes", .left = 7425, .top = 450,
     .width = 1995, .height = 1095, .font = {"Arial", 8.25}, .frame = "Frame1", .pointer = ":/stored/go.ico"},
    {.name = "Black", .kind = Kind::ReadOnlyBox, .caption = "Black", .left = 720, .top = 90, .width = 555,
     .height = 555, .back = 0x00000000, .fore = 0x00FFFFFF, .frame = "Frame1", .pointer = brushPointer},
    {.name = "Image1", .kind = Kind::Image, .left = 4815, .top = 210, .width = 1320, .height = 1305,
     .frame = "Frame1", .picture = ":/stored/chalk_teddy.ico"},
    {.name = "Large", .kind = Kind::Label, .caption = "Large", .left = 2880, .top = 870, .width = 1725,
     .height = 615, .back = cyan, .fore = 0x00000000, .font = {"Arial", 18}, .frame = "Frame1",
     .pointer = ":/stored/bar_thick.cur"},
    {.name = "Meduim", .kind = Kind::Label, .caption = "Medium", .left = 1215, .top = 930, .width = 1500,
     .height = 525, .back = cyan, .fore = 0x00000000, .font = {"Arial", 12}, .frame = "Frame1",
     .pointer = ":/stored/bar_medium.cur"},
    {.name = "small", .kind = Kind::Label, .caption = "Small", .left = 180, .top = 990, .width = 870,
     .height = 435, .back = cyan, .fore = 0x00000000, .font = {"Arial", 8.25}, .frame = "Frame1",
     .pointer = ":/stored/bar_thin.cur"},
};

// The chalk colours, one box each.
struct ColourBoxRow {
  tk::TextBox* Form3::*box;
  const char* name;
  std::int32_t colour;
};
constexpr ColourBoxRow colourBoxes[] = {
    {&Form3::Black, "Black", 0x00000000},  {&Form3::White, "White", 0x00FFFFFF},
    {&Form3::Red, "Red", 0x000000FF},      {&Form3::Blue, "Blue", 0x00FF0000},
    {&Form3::Green, "Green", 0x0000FF00},  {&Form3::Yellow, "Yellow", 0x0000FFFF},
    {&Form3::Purple, "Purple", 0x00FF00FF},
};

// The chalk widths. "Small" is 2, not 3.
struct WidthRow {
  tk::Label* Form3::*label;
  const char* name;
  std::int32_t brush;
};
// Form_Load starts with brush 5, which is the Meduim row. The names keep the spelling of the
// control table, since the lookup goes by them.
constexpr WidthRow widths[] = {
    {&Form3::small, "small", 2},
    {&Form3::Meduim, "Meduim", 5},
    {&Form3::Large, "Large", 8},
};

struct MenuRow {
  QMenu* Form3::*menu;
  const char* name;
  const char* caption;
  void (Form3::*onOpen)();
};
struct ItemRow {
  QAction* Form3::*item;
  // The menu the item goes into; it must have a row in menuRows, or the field is still null when
  // buildMenus adds the item.
  QMenu* Form3::*menu;
  const char* name;
  const char* caption;
  void (Form3::*onClick)();
};
constexpr MenuRow menuRows[] = {
    {&Form3::menbackground, "menbackground", "BackGround", nullptr},
    {&Form3::Curselect, "Curselect", "Cursor", &Form3::Curselect_Click},
};
constexpr ItemRow itemRows[] = {
    {&Form3::menbgblack, &Form3::menbackground, "menbgblack", "Black", &Form3::menbgblack_Click},
    {&Form3::menbgwhite, &Form3::menbackground, "menbgwhite", "White", &Form3::menbgwhite_Click},
    {&Form3::tedwhite, &Form3::Curselect, "tedwhite", "Teddy White", &Form3::tedwhite_Click},
    {&Form3::tedblack, &Form3::Curselect, "tedblack", "Teddy Black", &Form3::tedblack_Click},
    {&Form3::curpoint, &Form3::Curselect, "curpoint", "Pointer", &Form3::curpoint_Click},
};

}  // namespace

// The base class receives the new ChalkSurface and is built before surface_, so client() already
// returns that object and the cast fits its real type.
Form3::Form3() : tk::Form(new ChalkSurface), surface_(static_cast<ChalkSurface*>(client())) {
  setObjectName(QStringLiteral("Form3"));
  surface_->installEventFilter(this);
  setCaption(QStringLiteral("   Tikko    ChalkBoard"));
  setFixedNoControlBox();
  setWindowIcon(QIcon(tk::readPicture(QStringLiteral(":/stored/board.ico"))));
  surface_->setBackground(0x00000000);
  surface_->setDrawColor(0x00FFFFFF);
  surface_->setDrawWidth(5);
  // The optional can be filled only now that the surface exists; the menu handlers use it without
  // a test and rely on this line.
  pointer_.emplace(surface_, tk::readCursor(QStringLiteral(":/stored/chalk.cur")));
  setGeometry(tk::twipsRect(1440, 1035, 7680, 6510));

  // The device lies under the tool frame, out of sight.
  MMControl1 = new MediaControl(surface_);
  MMControl1->setObjectName(QStringLiteral("MMControl1"));
  MMControl1->setGeometry(tk::twipsRect(450, 6450, 420, 615));
  MMControl1->setTabStop(false);
  tk::buildControls(surface_, controls);
  MMControl1->lower();

  // The lookups need the controls that buildControls has just made. connectHandlers and the Frame1
  // test in eventFilter depend on the fields filled here.
  for (const auto& row : colourBoxes) this->*row.box = tk::control<tk::TextBox>(this, row.name);
  for (const auto& row : widths) this->*row.label = tk::control<tk::Label>(this, row.name);
  Frame1 = tk::control<tk::Frame>(this, "Frame1");
  Clear = tk::control<tk::Button>(this, "Clear");
  Command1 = tk::control<tk::Button>(this, "Command1");
  Image1 = tk::control<tk::Image>(this, "Image1");
  // Over the controls without a pointer picture of their own the system arrow shows.
  Frame1->setCursor(Qt::ArrowCursor);

  buildMenus();
  connectHandlers();
}

Form3::~Form3() = default;

// Works in two passes: the first stores each QMenu in its field, the second reads that field to
// find where an item belongs. Swapping the passes would call addAction on a null menu.
void Form3::buildMenus() {
  for (const auto& row : menuRows) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(row.caption));
    menu->setObjectName(QString::fromLatin1(row.name));
    menu->menuAction()->setObjectName(QString::fromLatin1(row.name));
    if (row.onOpen) connect(menu, &QMenu::aboutToShow, this, row.onOpen);
    this->*row.menu = menu;
  }
  for (const auto& row : itemRows) {
    QAction* item = (this->*row.menu)->addAction(QString::fromLatin1(row.caption));
    item->setObjectName(QString::fromLatin1(row.name));
    connect(item, &QAction::triggered, this, row.onClick);
    this->*row.item = item;
  }
}

void Form3::connectHandlers() {
  connect(surface_, &tk::ClientArea::MouseDown, this, &Form3::Form_MouseDown);
  connect(surface_, &tk::ClientArea::MouseMove, this,
          [this](Qt::MouseButtons, int x, int y) { Form_MouseMove(x, y); });
  connect(surface_, &tk::ClientArea::MouseUp, this, &Form3::Form_MouseUp);
  // The row is captured by value, so each box keeps its own number after the loop; a reference to
  // i would dangle by the time of a click.
  for (int i = 0; i < int(std::size(colourBoxes)); ++i)
    connect(this->*colourBoxes[i].box, &tk::TextBox::Click, this, [this, i] { colourBoxClick(i); });
  for (int i = 0; i < int(std::size(widths)); ++i)
    connect(this->*widths[i].label, &tk::Label::Click, this, [this, i] { widthClick(i); });
  connect(Clear, &tk::Button::Click, this, &Form3::Clear_Click);
  connect(Frame1, &tk::Frame::Click, this, &Form3::Frame1_Click);
  connect(Image1, &tk::Image::Click, this, &Form3::Frame1_Click);
  connect(Command1, &tk::Button::Click, this, &Form3::Command1_Click);
}

// ---- Load and unload ------------------------------------------------------

void Form3::Form_Load() {
  // 1.
  nowDir = platform::programDirectory();
  // 2. Cover the screen.
  fillScreen();
  // 3.
  fitFrame();
  // 4.
  brush = 5;
  // 5.
  colorc = 0xFFFFFF;
  surface_->setDrawColor(tk::BgrColor(colorc));
  // 6.
  colorbg = 0x000000;
  // Also wipes the board; while the window is hidden this only drops the image, and the first show
  // makes a new one.
  surface_->setBackground(tk::BgrColor(colorbg));
  // 7. The window's sound.
  MMControl1->setTabStop(false);
  MMControl1->setNotify(false);
  MMControl1->setWait(true);
  MMControl1->setShareable(false);
  MMControl1->setDeviceType(QStringLiteral("WaveAudio"));
  MMControl1->setFileName(nowDir + QStringLiteral("/hono3.WAV"));
  MMControl1->setCommand(QStringLiteral("Open"));
}

void Form3::Form_Unload() { MMControl1->setCommand(QStringLiteral("close")); }

// ---- The board --------------------------------------------------------------

// Any button, any shift state, anywhere on the board.
void Form3::Form_MouseDown() { drawing = true; }

// Runs for each movement, held button or not, and copies brush and colorc to the surface first;
// the click handlers therefore need not touch the surface. A press without movement leaves no dot,
// since Form_MouseDown only sets the flag.
void Form3::Form_MouseMove(int x, int y) {
  // 1.
  surface_->setDrawWidth(std::int16_t(brush));
  // 2.
  surface_->setDrawColor(tk::BgrColor(colorc));
  // 3. Dots are not joined: a fast stroke leaves gaps.
  if (drawing) surface_->dot(QPoint(tk::toPixels(x), tk::toPixels(y)));
}

void Form3::Form_MouseUp() { drawing = false; }

// ---- The tool frame -----------------------------------------------------------

void Form3::colourBoxClick(int row) {
  colorc = colourBoxes[row].colour;
  // No text cursor stays in a box.
  Clear->setFocus();
}

void Form3::widthClick(int row) { brush = widths[row].brush; }

void Form3::Clear_Click() { surface_->wipe(); }

void Form3::fitFrame() {
  // The window is hidden at load: lay it out now to learn its inner area.
  if (layout()) layout()->activate();
  const QSize inner(tk::toTwips(surface_->width()), tk::toTwips(surface_->height()));
  // The top stays and the height takes what is left: an inner height of 7200 twips gives the frame
  // 7200 - 4620 = 2580.
  Frame1->setGeometry(tk::twipsRect(0, frameTop, inner.width(), inner.height() - frameTop));
}

// The inner area changes once the window system gives the frame its share of the window:
// the frame follows, so it always reaches the window's edges.
bool Form3::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed before the controls exist, and setGeometry in the constructor may
  // resize the surface, so Frame1 can still be null here. This line only looks at the event; what
  // the base class returns decides whether the surface gets it.
  if (watched == surface_ && event->type() == QEvent::Resize && Frame1) fitFrame();
  return tk::Form::eventFilter(watched, event);
}

void Form3::Frame1_Click() {
  MMControl1->setCommand(QStringLiteral("play"));
  MMControl1->setCommand(QStringLiteral("prev"));
}

void Form3::Command1_Click() {
  Clear->setFocus();
  tk::Forms::get<Form1>().hide();
  // Shown before this window hides, so there is no moment with both gone. Hiding this window also
  // drops the drawing, through ChalkSurface::hideEvent.
  tk::Forms::get<Form2>().show();
  hide();
}

// ---- Menus ------------------------------------------------------------------
// The background items change the teddy picture but not the pointer's kind: while the arrow
// is chosen, the new picture shows once a teddy item is chosen.

void Form3::menbgblack_Click() {
  // Curselect_Click reads this when the Cursor menu opens, so it must change together with the
  // surface's background.
  colorbg = blackBoard;
  surface_->setBackground(tk::BgrColor(colorbg));
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy2.cur"));
}

void Form3::menbgwhite_Click() {
  colorbg = whiteBoard;
  surface_->setBackground(tk::BgrColor(colorbg));
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy.cur"));
}

// Both items are set in each case, since the board may have changed colour since the menu last
// opened. With colorbg 0, tedwhite is enabled and tedblack is not; a value other than the two
// constants would leave both as they were.
void Form3::Curselect_Click() {
  // 1. The white teddy suits the black board.
  if (colorbg == blackBoard) {
    tedblack->setEnabled(false);
    tedwhite->setEnabled(true);
  }
  // 2. The black teddy suits the white board.
  if (colorbg == whiteBoard) {
    tedwhite->setEnabled(false);
    tedblack->setEnabled(true);
  }
}

// The kind is switched back to the picture first, as curpoint_Click may have left the arrow;
// loading a picture alone does not do that.
void Form3::tedwhite_Click() {
  pointer_->setCustom();
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy2.cur"));
}

void Form3::tedblack_Click() {
  pointer_->setCustom();
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy.cur"));
}

void Form3::curpoint_Click() { pointer_->setArrow(); }
