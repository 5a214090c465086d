#include "app/BoardWindow.h"

#include "board/Keyboard.h"
#include "board/TileBoard.h"
#include "colors_shapes/ColorsShapesDoor.h"
#include "extras/MusicStrip.h"
#include "extras/RecorderPanel.h"
#include "extras/VolumeButton.h"
#include "help/AboutBox.h"
#include "toolkit/MediaControl.h"
#include "platform/EventWait.h"
#include "platform/KeyLock.h"
#include "platform/Process.h"
#include "files/SafeFile.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"
#include "toolkit/Sound.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// The menu bar, in order; each item follows its menu.
constexpr tk::MenuSpec menus[] = {
    {.name = "MemuVolume", .caption = "Volume"},
    {.name = "Volumeon", .caption = "Allow Volume Control", .menu = "MemuVolume"},
    {.name = "Volumeoff", .caption = "Disable Volume Control", .menu = "MemuVolume"},
    {.name = "Menurecorder", .caption = "Reorder"},
    {.name = "RecordPlay", .caption = "Allow Play Only", .menu = "Menurecorder"},
    {.name = "menrecord", .caption = "Allow Play and Record", .menu = "Menurecorder"},
    {.name = "mennorecord", .caption = "Disable recorder", .menu = "Menurecorder"},
    // The grown-up's own voice for the board, offered while recording is allowed.
    {.name = "menletters", .caption = "Record the letters…", .menu = "Menurecorder", .visible = false},
    {.name = "menprogramvoice", .caption = "Use the program's voice again", .menu = "Menurecorder",
     .visible = false},
    {.name = "curchange", .caption = "Cursor"},
    {.name = "curpoint", .caption = "Pointer", .menu = "curchange"},
    {.name = "curteddy", .caption = "Teddy", .menu = "curchange"},
    {.name = "exitop", .caption = "Exit Program on/off "},
    {.name = "goodbyon", .caption = "Goodbye On", .menu = "exitop"},
    {.name = "goodgyoff", .caption = "Goodbye Off", .menu = "exitop"},
    {.name = "ProgPath", .caption = "Path", .visible = false},
    {.name = "CurrentPath", .caption = "Current Path", .menu = "ProgPath"},
    {.name = "MenuOption", .caption = "Menu"},
    {.name = "MenuOptionsOn", .caption = "On", .menu = "MenuOption"},
    {.name = "MenuOptionsOff", .caption = "Off", .menu = "MenuOption"},
    {.name = "Helpmenu", .caption = "Help"},
    {.name = "insthelp", .caption = "Instructions", .menu = "Helpmenu"},
    {.name = "aboutmenu", .caption = "About", .menu = "Helpmenu"},
};

// The grown-up menus that "Menu" locks, in the order they are switched. "Cursor" and "Menu"
// itself are not among them, so "On" can always undo "Off".
constexpr const char* lockableMenus[] = {"MemuVolume", "Menurecorder", "exitop", "Helpmenu"};

// The sound slots' names, "MMControl1" to "MMControl42".
constexpr auto slotNames = [] {
  std::array<std::array<char, 12>, soundSlotCount> names{};
  for (int n = 1; n <= soundSlotCount; ++n) {
    auto& name = names[std::size_t(n - 1)];
    const char prefix[] = "MMControl";
    std::size_t i = 0;
    for (; prefix[i] != 0; ++i) name[i] = prefix[i];
    if (n >= 10) name[i++] = char('0' + n / 10);
    name[i] = char('0' + n % 10);
  }
  return names;
}();

// The sound slots: all but the recorder's lie piled in the lower left corner, under
// "Picture2"; the recorder's shows as its bar.
constexpr auto slotControls = [] {
  std::array<tk::ControlSpec, soundSlotCount> specs{};
  for (int n = 1; n <= soundSlotCount; ++n) {
    const char* name = slotNames[std::size_t(n - 1)].data();
    specs[std::size_t(n - 1)] =
        n == recorderSlot
            ? tk::ControlSpec{.name = name, .kind = tk::Kind::Device, .left = 4200, .top = 90, .width = 4710, .height = 735}
            : tk::ControlSpec{.name = name, .kind = tk::Kind::Device, .left = 180, .top = 5520, .width = 510, .height = 705};
  }
  return specs;
}();

constexpr tk::ControlSpec settingsControls[] = {
    {.name = "Goodbye", .kind = tk::Kind::Label, .caption = " Good Bye",
     .left = 7515, .top = 5820, .width = 1650, .height = 435,
     .back = 0x000000FF, .font = {"Arial", 14.25}, .align = tk::Align::Center, .visible = false},
};

constexpr std::int64_t goodbyeWaitMs = 2000;

}  // namespace

BoardWindow::BoardWindow(tk::Windows& windows) : windows_(windows) {
  setObjectName(QStringLiteral("Form1"));
  setCaption(QStringLiteral("   Tikko"));
  setBackColor(boardColor);
  QPalette text = client()->palette();
  text.setColor(QPalette::WindowText, tk::toColor(0x00FFFFFF));
  client()->setPalette(text);
  setFixedNoControlBox();
  setWindowIcon(QIcon(tk::readPicture(QStringLiteral(":/stored/board.ico"))));
  pointer_.emplace(client(), QStringLiteral(":/stored/board.cur"));
  tk::setDesignFont(client(), {"Arial", 8.25});
  setGeometry(tk::twipsRect(1815, 1665, 9540, 6510));

  // Built bottom first: the slot controls lie under "Picture2", the keystroke box under
  // "Picture1".
  tk::buildMenus(menuBar(), menus);
  buildSoundSlots();
  keyboard_ = std::make_unique<Keyboard>(*this, *this);
  tiles_ = std::make_unique<TileBoard>(*this, *this);
  music_ = std::make_unique<MusicStrip>(*this, *this);
  recorder_ = std::make_unique<RecorderPanel>(*this, *this);
  volume_ = std::make_unique<VolumeButton>(*this, *this);
  tk::buildControls(client(), settingsControls);
  goodbye_ = tk::control<tk::Label>(this, "Goodbye");
  colorsShapesDoor_ = std::make_unique<ColorsShapesDoor>(*this, windows_);
  client()->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &BoardWindow::prepareFirstKeyWhenIdle);

  setKeyPreview(true);
  connect(this, &tk::Form::KeyDown, this, [this](int keyCode, int) { keyboard_->keyDown(keyCode); });
  connect(client(), &tk::ClientArea::Click, this, &BoardWindow::sayOhOh);
  // Only a double click leaves: a stray click of the child's does nothing.
  connect(goodbye_, &tk::Label::DblClick, this, &BoardWindow::sayGoodbye);
  connectMenus();
}

BoardWindow::~BoardWindow() {
  // The children go after this body, and each one that held the focus tells the application
  // on its way: by then the board is no board any more, so stop listening first.
  disconnect(qApp, &QApplication::focusChanged, this, &BoardWindow::prepareFirstKeyWhenIdle);
  client()->removeEventFilter(this);
}

void BoardWindow::buildSoundSlots() {
  tk::buildControls(client(), slotControls);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i] = tk::control<MediaControl>(client(), slotNames[i].data());
    sounds().attach(boardSlot(int(i + 1)), slots_[i]->device());
  }
}

void BoardWindow::connectMenus() {
  const auto item = [this](const char* name) { return tk::control<QAction>(this, name); };
  connect(tk::control<QMenu>(this, "exitop"), &QMenu::aboutToShow, this, &BoardWindow::exitMenuOpens);
  connect(item("goodbyon"), &QAction::triggered, goodbye_, &QWidget::show);
  connect(item("goodgyoff"), &QAction::triggered, goodbye_, &QWidget::hide);
  connect(item("MenuOptionsOn"), &QAction::triggered, this, [this] { setMenusUsable(true); });
  connect(item("MenuOptionsOff"), &QAction::triggered, this, [this] { setMenusUsable(false); });
  connect(item("curpoint"), &QAction::triggered, this, &BoardWindow::showArrow);
  connect(item("curteddy"), &QAction::triggered, this, &BoardWindow::showTeddyPointer);
  connect(item("insthelp"), &QAction::triggered, this, &BoardWindow::showInstructions);
  connect(item("aboutmenu"), &QAction::triggered, this, [] { AboutBox::show(); });
}

QStringList BoardWindow::slotWaveFiles(const QString& programDir) {
  QStringList files;
  for (const SoundSlot& row : soundSlots) {
    if (row.file && QLatin1String(row.deviceType) == QLatin1String("WaveAudio"))
      files << programDir + QString::fromLatin1(row.file);
  }
  return files;
}

void BoardWindow::Form_Load() {
  platform::setKeyLock(true, this);
  nowDir = files::programDirectory();
  files::removeUnfinishedSaves(nowDir + QStringLiteral("/voice.wav"));
  fillScreen();
  windows_.showTitle();
  // The other two activity windows, loaded and hidden.
  windows_.window(tk::WindowId::ColorsShapes);
  windows_.window(tk::WindowId::ChalkBoard);
  tk::control<QAction>(this, "CurrentPath")->setText(QStringLiteral("Current Program Path is ") + QDir::currentPath());
  // From here on a step that fails is skipped: our steps raise nothing. The board is not
  // shown yet: the box gets the focus when the board does.
  keyboard_->giveFocus();
  recorder_->hideBar();
  // Every slot is prepared, one completely before the next, then every slot opened.
  for (int n = 1; n <= soundSlotCount; ++n) {
    const SoundSlot& row = soundSlots[std::size_t(n - 1)];
    const QString file = row.file ? nowDir + QString::fromLatin1(row.file) : QString();
    tk::prepareDevice(slot(n), QString::fromLatin1(row.deviceType), file);
  }
  music_->chooseTune(nowDir + QStringLiteral("/music1.mid"));
  for (int n = 1; n <= soundSlotCount; ++n) slot(n)->setCommand(QStringLiteral("Open"));
  windows_.showTitleButton();
}

void BoardWindow::Form_Unload() {
  for (int n = 1; n <= soundSlotCount; ++n) slot(n)->setCommand(QStringLiteral("close"));
}

// ---- What the areas see ------------------------------------------------------

void BoardWindow::showCaption(const QString& text) { tiles_->showCaption(text); }
void BoardWindow::lightTile(int n) { tiles_->lightTile(n); }
void BoardWindow::showTeddy(const char* file) { tiles_->showTeddy(file); }
void BoardWindow::sayOhOh() { tiles_->sayOhOh(); }
void BoardWindow::focusKeyboard() { keyboard_->takeFocus(); }
void BoardWindow::showMusicStarts(bool shown) { music_->showStarts(shown); }
void BoardWindow::showMusicStop(bool shown) { music_->showStop(shown); }

std::int32_t BoardWindow::volumeProgram() const { return volume_->volumeProgram(); }
void BoardWindow::closeVolumeProgram() { volume_->closeVolumeProgram(); }

// ---- Grown-up settings and leaving ------------------------------------------------

void BoardWindow::setMenusUsable(bool on) {
  for (const char* menu : lockableMenus) tk::control<QMenu>(this, menu)->menuAction()->setEnabled(on);
}

void BoardWindow::exitMenuOpens() {
  const bool shown = !goodbye_->isHidden();
  tk::control<QAction>(this, "goodbyon")->setEnabled(!shown);
  tk::control<QAction>(this, "goodgyoff")->setEnabled(shown);
}

// Every step raises nothing, so each runs whatever became of the ones before. A second double
// click during the wait runs all of this again, nested; the windows already unloaded are
// then skipped, and whichever exit reaches its end first ends the program.
void BoardWindow::sayGoodbye() {
  // Closing the volume program and the wait both handle events: the board can be closed, and
  // deleted, meanwhile. Its own steps are then skipped, and the program still ends.
  QPointer<BoardWindow> board(this);
  tk::Windows& windows = windows_;
  showCaption(QStringLiteral("Good Bye"));
  closeVolumeProgram();
  windows.unload(tk::WindowId::ColorsShapes);
  windows.unload(tk::WindowId::ChalkBoard);
  windows.unload(tk::WindowId::Title);
  if (board) showTeddy("/TEDBYE.ICO");
  if (board) sounds().play(boardSlot(goodbyeSlot));
  platform::waitHandlingEventsFor(goodbyeWaitMs);
  platform::setKeyLock(false);
  platform::endProcessNow();
}

void BoardWindow::showArrow() { pointer_->setArrow(); }

void BoardWindow::showTeddyPointer() {
  pointer_->setCustom();
  pointer_->loadPicture(nowDir + QStringLiteral("/teddy.cur"));
}

void BoardWindow::showInstructions() {
  tk::Form& readMe = windows_.window(tk::WindowId::ReadMe);
  readMe.showMaximized();
  readMe.raise();
  readMe.activateWindow();
}

// ---- The first key -----------------------------------------------------------

bool BoardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) prepareFirstKeyWhenIdle();
  return tk::Form::eventFilter(watched, event);
}

// Queued, so that it runs after the frame being painted has gone to the screen: the board's
// first frame does not wait for it.
void BoardWindow::prepareFirstKeyWhenIdle() {
  if (!firstKeyReady_) QTimer::singleShot(0, this, &BoardWindow::prepareFirstKey);
}

void BoardWindow::prepareFirstKey() {
  if (firstKeyReady_ || !isVisible() || !windowHandle() || !windowHandle()->isExposed()) return;
  if (!keyboard_->prepareTyping()) return;  // the next focus change tries again
  tiles_->prepareCaption();
  firstKeyReady_ = true;
  client()->removeEventFilter(this);
  disconnect(qApp, &QApplication::focusChanged, this, &BoardWindow::prepareFirstKeyWhenIdle);
}
