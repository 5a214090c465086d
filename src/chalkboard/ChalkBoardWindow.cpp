#include "chalkboard/ChalkBoardWindow.h"

#include "toolkit/MediaControl.h"
#include "files/SafeFile.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"
#include "media/Sounds.h"
#include "toolkit/Sound.h"

#include <QDir>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

namespace {

// The ChalkBoard's one sound in the sound service (media/Sounds.h numbers the windows' slots).
constexpr media::SlotId ohOhSlot{201};

using tk::Kind;

constexpr const char* soundFile = "/hono3.WAV";
constexpr const char* brushPointer = ":/stored/brush.cur";
constexpr tk::BgrColor cyan = 0x00FFFF00;
constexpr int frameTop = 4620;  // the board proper is the part of the window above the frame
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
    // The device lies under the tool frame, out of sight.
    {.name = "MMControl1", .kind = Kind::Device, .left = 450, .top = 6450, .width = 420, .height = 615},
};

// The chalk colours, one box each.
struct ColourBoxRow {
  const char* name;
  std::int32_t colour;
};
constexpr ColourBoxRow colourBoxes[] = {
    {"Black", 0x00000000},  {"White", 0x00FFFFFF},
    {"Red", 0x000000FF},      {"Blue", 0x00FF0000},
    {"Green", 0x0000FF00},  {"Yellow", 0x0000FFFF},
    {"Purple", 0x00FF00FF},
};

// The chalk widths. "Small" is 2, not 3.
struct WidthRow {
  const char* name;
  std::int32_t brush;
};
constexpr WidthRow widths[] = {
    {"small", 2},
    {"Meduim", 5},
    {"Large", 8},
};

constexpr tk::MenuSpec menus[] = {
    {.name = "menbackground", .caption = "BackGround"},
    {.name = "menbgblack", .caption = "Black", .menu = "menbackground"},
    {.name = "menbgwhite", .caption = "White", .menu = "menbackground"},
    {.name = "Curselect", .caption = "Cursor"},
    {.name = "tedwhite", .caption = "Teddy White", .menu = "Curselect"},
    {.name = "tedblack", .caption = "Teddy Black", .menu = "Curselect"},
    {.name = "curpoint", .caption = "Pointer", .menu = "Curselect"},
};

}  // namespace

ChalkBoardWindow::ChalkBoardWindow(tk::Windows& windows)
    : tk::Form(new ChalkSurface), windows_(windows), surface_(static_cast<ChalkSurface*>(client())) {
  setObjectName(QStringLiteral("Form3"));
  surface_->installEventFilter(this);
  setCaption(QStringLiteral("   Tikko    ChalkBoard"));
  setFixedNoControlBox();
  setWindowIcon(QIcon(tk::readPicture(QStringLiteral(":/stored/board.ico"))));
  surface_->setBackground(0x00000000);
  surface_->setDrawColor(0x00FFFFFF);
  surface_->setDrawWidth(5);
  pointer_.emplace(surface_, QStringLiteral(":/stored/chalk.cur"));
  setGeometry(tk::twipsRect(1440, 1035, 7680, 6510));

  tk::buildControls(surface_, controls);
  sound_ = tk::control<MediaControl>(this, "MMControl1");
  windows_.sounds().attach(ohOhSlot, sound_->device());
  toolFrame_ = tk::control<tk::Frame>(this, "Frame1");
  newButton_ = tk::control<tk::Button>(this, "Clear");
  // Over the controls without a pointer picture of their own the system arrow shows.
  toolFrame_->setCursor(Qt::ArrowCursor);

  tk::buildMenus(menuBar(), menus);
  whiteTeddyItem_ = tk::control<QAction>(this, "tedwhite");
  blackTeddyItem_ = tk::control<QAction>(this, "tedblack");
  connectHandlers();
}

ChalkBoardWindow::~ChalkBoardWindow() = default;

void ChalkBoardWindow::connectHandlers() {
  const auto item = [this](const char* name) { return tk::control<QAction>(this, name); };
  connect(surface_, &tk::ClientArea::MouseDown, this, &ChalkBoardWindow::mouseDown);
  connect(surface_, &tk::ClientArea::MouseMove, this,
          [this](Qt::MouseButtons, int x, int y) { mouseMove(x, y); });
  connect(surface_, &tk::ClientArea::MouseUp, this, &ChalkBoardWindow::mouseUp);
  for (int i = 0; i < int(std::size(colourBoxes)); ++i)
    connect(tk::control<tk::TextBox>(this, colourBoxes[i].name), &tk::TextBox::Click, this,
            [this, i] { colourBoxClick(i); });
  for (int i = 0; i < int(std::size(widths)); ++i)
    connect(tk::control<tk::Label>(this, widths[i].name), &tk::Label::Click, this, [this, i] { widthClick(i); });
  connect(newButton_, &tk::Button::Click, this, &ChalkBoardWindow::wipe);
  connect(toolFrame_, &tk::Frame::Click, this, &ChalkBoardWindow::frameClick);
  connect(tk::control<tk::Image>(this, "Image1"), &tk::Image::Click, this, &ChalkBoardWindow::frameClick);
  connect(tk::control<tk::Button>(this, "Command1"), &tk::Button::Click, this, &ChalkBoardWindow::goToColorsShapes);
  connect(item("menbgblack"), &QAction::triggered, this, &ChalkBoardWindow::blackBoardChosen);
  connect(item("menbgwhite"), &QAction::triggered, this, &ChalkBoardWindow::whiteBoardChosen);
  connect(tk::control<QMenu>(this, "Curselect"), &QMenu::aboutToShow, this, &ChalkBoardWindow::pointerMenuOpens);
  connect(whiteTeddyItem_, &QAction::triggered, this, &ChalkBoardWindow::whiteTeddyChosen);
  connect(blackTeddyItem_, &QAction::triggered, this, &ChalkBoardWindow::blackTeddyChosen);
  connect(item("curpoint"), &QAction::triggered, this, &ChalkBoardWindow::arrowChosen);
}

// ---- Load and unload ------------------------------------------------------

QStringList ChalkBoardWindow::waveFiles(const QString& programDir) {
  return {programDir + QLatin1String(soundFile)};
}

void ChalkBoardWindow::Form_Load() {
  nowDir = files::programDirectory();
  fillScreen();
  fitFrame();
  brush = 5;
  colorc = 0xFFFFFF;
  surface_->setDrawColor(tk::BgrColor(colorc));
  colorbg = 0x000000;
  surface_->setBackground(tk::BgrColor(colorbg));
  tk::prepareDevice(sound_, QStringLiteral("WaveAudio"), nowDir + QLatin1String(soundFile));
  sound_->setCommand(QStringLiteral("Open"));
}

void ChalkBoardWindow::Form_Unload() { sound_->setCommand(QStringLiteral("close")); }

// ---- The board --------------------------------------------------------------

// Any button, any shift state, anywhere on the board.
void ChalkBoardWindow::mouseDown() { drawing = true; }

void ChalkBoardWindow::mouseMove(int x, int y) {
  surface_->setDrawWidth(std::int16_t(brush));
  surface_->setDrawColor(tk::BgrColor(colorc));
  // Dots are not joined: a fast stroke leaves gaps.
  if (drawing) surface_->dot(QPoint(x, y));
}

void ChalkBoardWindow::mouseUp() { drawing = false; }

// ---- The tool frame -----------------------------------------------------------

void ChalkBoardWindow::colourBoxClick(int row) {
  colorc = colourBoxes[row].colour;
  // No text cursor stays in a box.
  newButton_->setFocus();
}

void ChalkBoardWindow::widthClick(int row) { brush = widths[row].brush; }

void ChalkBoardWindow::wipe() { surface_->wipe(); }

void ChalkBoardWindow::fitFrame() {
  // The window is hidden at load: lay it out now to learn its inner area.
  if (layout()) layout()->activate();
  surface_->followSize();
  QRect area = surface_->designArea();
  area.setTop(surface_->placeFor(0, frameTop, 0, 0).top());
  toolFrame_->setGeometry(area);
}

// The inner area changes once the window system gives the frame its share of the window:
// the frame follows, so it always reaches the design area's edges.
bool ChalkBoardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == surface_ && event->type() == QEvent::Resize && toolFrame_)
    fitFrame();
  return tk::Form::eventFilter(watched, event);
}

void ChalkBoardWindow::frameClick() { windows_.sounds().play(ohOhSlot); }

void ChalkBoardWindow::goToColorsShapes() {
  newButton_->setFocus();
  windows_.window(tk::WindowId::Board).hide();
  windows_.window(tk::WindowId::ColorsShapes).show();
  hide();
}

// ---- Menus ------------------------------------------------------------------
// The background items change the teddy picture but not the pointer's kind: while the arrow
// is chosen, the new picture shows once a teddy item is chosen.

void ChalkBoardWindow::blackBoardChosen() {
  colorbg = blackBoard;
  surface_->setBackground(tk::BgrColor(colorbg));
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy2.cur"));
}

void ChalkBoardWindow::whiteBoardChosen() {
  colorbg = whiteBoard;
  surface_->setBackground(tk::BgrColor(colorbg));
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy.cur"));
}

void ChalkBoardWindow::pointerMenuOpens() {
  // The white teddy suits the black board.
  if (colorbg == blackBoard) {
    blackTeddyItem_->setEnabled(false);
    whiteTeddyItem_->setEnabled(true);
  }
  // The black teddy suits the white board.
  if (colorbg == whiteBoard) {
    whiteTeddyItem_->setEnabled(false);
    blackTeddyItem_->setEnabled(true);
  }
}

void ChalkBoardWindow::whiteTeddyChosen() {
  pointer_->setCustom();
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy2.cur"));
}

void ChalkBoardWindow::blackTeddyChosen() {
  pointer_->setCustom();
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy.cur"));
}

void ChalkBoardWindow::arrowChosen() { pointer_->setArrow(); }
