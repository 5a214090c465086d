/*
 * Builds the board window's frame, menu bar and 42 sound devices, then runs the program's start-up
 * and shutdown. The constructor creates the controls through one builder per area, so that the
 * load handler can rely on the menus, labels and devices being there. Loading fixes the program
 * directory first, since the sound file paths are built from it, then prepares the devices and
 * opens them. Unloading closes them all again.
 */
#include "app/Form1.h"

#include "app/Form4.h"
#include "app/SoundSlots.h"
#include "chalkboard/Form3.h"
#include "colors_shapes/Form2.h"
#include "platform/KeyLock.h"
#include "platform/SafeFile.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"

#include <QDir>
#include <QMenuBar>

namespace {

// The menu bar, in order. A menu with an open handler has it run each time it opens,
// before its items show, so that it can enable and disable them.
struct MenuRow {
  // Pointer to the member that receives the new menu, so one loop can fill all the menu fields.
  QMenu* Form1::*menu;
  const char* name;
  const char* caption;
  void (Form1::*onOpen)();
  bool visible;
};

// An item names its parent through the same member pointer that a MenuRow fills, so that menu must
// be built before the item.
struct ItemRow {
  QAction* Form1::*item;
  QMenu* Form1::*menu;
  const char* name;
  const char* caption;
  // Null for an item that only displays text, such as "CurrentPath"; no click is connected then.
  void (Form1::*onClick)();
};

constexpr MenuRow menuRows[] = {
    {&Form1::MemuVolume, "MemuVolume", "Volume", &Form1::MemuVolume_Click, true},
    {&Form1::Menurecorder, "Menurecorder", "Reorder", &Form1::Menurecorder_Click, true},
    {&Form1::curchange, "curchange", "Cursor", nullptr, true},
    {&Form1::exitop, "exitop", "Exit Program on/off ", &Form1::exitop_Click, true},
    {&Form1::ProgPath, "ProgPath", "Path", nullptr, false},
    {&Form1::MenuOption, "MenuOption", "Menu", nullptr, true},
    {&Form1::Helpmenu, "Helpmenu", "Help", nullptr, true},
};

constexpr ItemRow itemRows[] = {
    {&Form1::Volumeon, &Form1::MemuVolume, "Volumeon", "Allow Volume Control", &Form1::Volumeon_Click},
    {&Form1::Volumeoff, &Form1::MemuVolume, "Volumeoff", "Disable Volume Control", &Form1::Volumeoff_Click},
    {&Form1::RecordPlay, &Form1::Menurecorder, "RecordPlay", "Allow Play Only", &Form1::RecordPlay_Click},
    {&Form1::menrecord, &Form1::Menurecorder, "menrecord", "Allow Play and Record", &Form1::menrecord_Click},
    {&Form1::mennorecord, &Form1::Menurecorder, "mennorecord", "Disable recorder", &Form1::mennorecord_Click},
    {&Form1::curpoint, &Form1::curchange, "curpoint", "Pointer", &Form1::curpoint_Click},
    {&Form1::curteddy, &Form1::curchange, "curteddy", "Teddy", &Form1::curteddy_Click},
    {&Form1::goodbyon, &Form1::exitop, "goodbyon", "Goodbye On", &Form1::goodbyon_Click},
    {&Form1::goodgyoff, &Form1::exitop, "goodgyoff", "Goodbye Off", &Form1::goodgyoff_Click},
    {&Form1::CurrentPath, &Form1::ProgPath, "CurrentPath", "Current Path", nullptr},
    {&Form1::MenuOptionsOn, &Form1::MenuOption, "MenuOptionsOn", "On", &Form1::MenuOptionsOn_Click},
    {&Form1::MenuOptionsOff, &Form1::MenuOption, "MenuOptionsOff", "Off", &Form1::MenuOptionsOff_Click},
    {&Form1::insthelp, &Form1::Helpmenu, "insthelp", "Instructions", &Form1::insthelp_Click},
    {&Form1::aboutmenu, &Form1::Helpmenu, "aboutmenu", "About", &Form1::aboutmenu_Click},
};

}  // namespace

Form1::Form1() {
  setObjectName(QStringLiteral("Form1"));
  setCaption(QStringLiteral("   Tikko"));
  setBackColor(0x008080FF);
  QPalette text = client()->palette();
  // Child widgets without a text colour of their own inherit this one from the client area.
  text.setColor(QPalette::WindowText, tk::toColor(0x00FFFFFF));
  client()->setPalette(text);
  setFixedNoControlBox();
  setWindowIcon(QIcon(tk::readPicture(QStringLiteral(":/stored/board.ico"))));
  // When the stored pointer can't be read, the client area keeps the cursor it already has.
  if (auto pointer = tk::readCursor(QStringLiteral(":/stored/board.cur"))) client()->setCursor(*pointer);
  client()->setFont(tk::makeFont({"Arial", 8.25}, font()));
  setGeometry(tk::twipsRect(1815, 1665, 9540, 6510));

  // Built bottom first: the slot controls lie under Picture2, Text1 under Picture1.
  buildMenus();
  // Fills MMControl; until this has run, slot() returns null for every number.
  buildSoundSlots();
  buildKeyboard();
  buildTiles();
  buildMusicStrip();
  buildRecorder();
  buildVolume();
  buildSettings();
  buildColorShapesEntry();
  buildHelp();
  connect(client(), &tk::ClientArea::Click, this, &Form1::Form_Click);
}

Form1::~Form1() = default;

// Menus come first because each item is added through the menu member its row points to. For
// "Volumeon", this->*row.menu is MemuVolume, set by the first loop.
void Form1::buildMenus() {
  for (const auto& row : menuRows) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(row.caption));
    menu->setObjectName(QString::fromLatin1(row.name));
    // The menu and its action share one name, so a lookup by name finds either type.
    menu->menuAction()->setObjectName(QString::fromLatin1(row.name));
    // Hiding the action takes the whole menu off the bar, yet its items still exist: start-up
    // writes the path into "CurrentPath" under the hidden "ProgPath".
    menu->menuAction()->setVisible(row.visible);
    if (row.onOpen) connect(menu, &QMenu::aboutToShow, this, row.onOpen);
    this->*row.menu = menu;
  }
  for (const auto& row : itemRows) {
    QAction* item = (this->*row.menu)->addAction(QString::fromLatin1(row.caption));
    item->setObjectName(QString::fromLatin1(row.name));
    if (row.onClick) connect(item, &QAction::triggered, this, row.onClick);
    this->*row.item = item;
  }
}

void Form1::buildSoundSlots() {
  for (int n = 1; n <= 42; ++n) {
    // The client area, as parent, owns and deletes the device; the array only refers to it.
    auto* device = new MediaControl(client());
    device->setObjectName(QStringLiteral("MMControl%1").arg(n));
    // Slot 27 shows as the recorder's bar; the others lie piled in the lower left corner.
    device->setGeometry(n == recorderSlot ? tk::twipsRect(4200, 90, 4710, 735)
                                          : tk::twipsRect(180, 5520, 510, 705));
    // Slot numbers start at 1 and the array at 0: slot 27 is stored at index 26.
    MMControl[std::size_t(n - 1)] = device;
  }
}

// Works from the table alone, so it needs no window. Paths are joined as in Form_Load, without a
// separator, so a row's file has to bring its own leading slash.
QStringList Form1::slotWaveFiles(const QString& programDir) {
  QStringList files;
  for (const SoundSlot& row : soundSlots) {
    // The null test comes first, as a row may have no file. Wrapping both sides compares the text;
    // bare char pointers would compare addresses.
    if (row.file && QLatin1String(row.deviceType) == QLatin1String("WaveAudio"))
      files << programDir + QString::fromLatin1(row.file);
  }
  return files;
}

void Form1::Form_Load() {
  // 1. The key lock.
  platform::setKeyLock(true, this);
  // 2. The program directory.
  nowDir = platform::programDirectory();
  // Needs nowDir, so it can't move above the line that sets it.
  platform::removeUnfinishedSaves(nowDir + QStringLiteral("/voice.wav"));
  // 3, 4. Cover the screen.
  fillScreen();
  // 5. The title window, not modal.
  tk::Forms::get<Form4>().showTitle();
  // 6. The other two activity windows, hidden.
  tk::Forms::get<Form2>();
  // Called only for its effect of loading the window; the returned form isn't used.
  tk::Forms::get<Form3>();
  // 7.
  CurrentPath->setText(QStringLiteral("Current Program Path is ") + QDir::currentPath());
  // 8. From here on a step that fails is skipped: our steps raise nothing.
  // 9. The board is not shown yet: the box gets the focus when the board does.
  tk::giveFocus(Text1);
  // 10.
  slot(recorderSlot)->hide();
  // These two captions belong to the recorder bar and are hidden along with it.
  Label3->hide();
  Label4->hide();
  // 11. Prepare every slot, one completely before the next.
  for (int n = 1; n <= 42; ++n) {
    MediaControl* device = slot(n);
    const SoundSlot& row = soundSlots[std::size_t(n - 1)];
    device->setTabStop(false);
    device->setNotify(false);
    device->setWait(true);
    device->setShareable(false);
    device->setDeviceType(QString::fromLatin1(row.deviceType));
    // The music slot gets its device type but no file name here. The tune's path waits in p1, and
    // the continue keeps the table's file from being set below.
    if (n == musicSlot) {
      p1 = nowDir + QStringLiteral("/music1.mid");
      continue;
    }
    device->setFileName(nowDir + QString::fromLatin1(row.file));
  }
  // 12.
  for (int n = 1; n <= 42; ++n) slot(n)->setCommand(QStringLiteral("Open"));
  // 13.
  tk::Forms::get<Form4>().Command1->show();
}

// Closes the devices but doesn't delete them; they go with the client area that owns them.
void Form1::Form_Unload() {
  for (int n = 1; n <= 42; ++n) slot(n)->setCommand(QStringLiteral("close"));
}
