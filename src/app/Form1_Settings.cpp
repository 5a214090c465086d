// Grown-up settings and leaving the program: the menu lock, the Goodbye button and its exit,
// and the board's pointer.
#include "app/Form1.h"

#include "app/Form4.h"
#include "app/SoundSlots.h"
#include "chalkboard/Form3.h"
#include "colors_shapes/Form2.h"
#include "platform/Clock.h"
#include "platform/KeyLock.h"
#include "platform/Process.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Pictures.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

constexpr tk::ControlSpec settingsControls[] = {
    {.name = "Goodbye", .kind = tk::Kind::Label, .caption = " Good Bye",
     .left = 7515, .top = 5820, .width = 1650, .height = 435,
     .back = 0x000000FF, .font = {"Arial", 14.25}, .align = tk::Align::Center, .visible = false},
};

// The grown-up menus that "Menu" locks, in the order they are switched. "Cursor" and "Menu"
// itself are not among them, so "On" can always undo "Off".
constexpr QMenu* Form1::*lockableMenus[] = {
    &Form1::MemuVolume, &Form1::Menurecorder, &Form1::exitop, &Form1::Helpmenu};

void setMenusUsable(Form1& board, bool on) {
  for (QMenu* Form1::*menu : lockableMenus) (board.*menu)->menuAction()->setEnabled(on);
}

constexpr std::int64_t goodbyeWaitMs = 2000;

// Handles the program's events until the clock reads `ms` after its first reading. The clock
// only runs forward, so midnight or a changed system time neither cuts the wait short nor
// stretches it.
void waitHandlingEvents(std::int64_t ms) {
  // Wakes the event loop so that the wait ends on time when nothing else happens, without
  // spinning a core meanwhile.
  QTimer wake;
  wake.start(10);
  const std::int64_t start = platform::steadyMs();
  while (platform::steadyMs() < start + ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

void Form1::buildSettings() {
  tk::buildControls(client(), settingsControls);
  Goodbye = tk::control<tk::Label>(this, "Goodbye");
  // The button's caption keeps the toolkit's text colour, not the board's white.
  QPalette text = Goodbye->palette();
  text.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
  Goodbye->setPalette(text);
  connect(Goodbye, &tk::Label::Click, this, &Form1::Goodbye_Click);
  connect(Goodbye, &tk::Label::DblClick, this, &Form1::Goodbye_DblClick);
  // The frame has given the board its stored pointer by now.
  customPointer = client()->cursor();
}

void Form1::MenuOptionsOn_Click() { setMenusUsable(*this, true); }
void Form1::MenuOptionsOff_Click() { setMenusUsable(*this, false); }

void Form1::exitop_Click() {
  const bool shown = !Goodbye->isHidden();
  goodbyon->setEnabled(!shown);
  goodgyoff->setEnabled(shown);
}

void Form1::goodbyon_Click() { Goodbye->show(); }
void Form1::goodgyoff_Click() { Goodbye->hide(); }

// Only a double click leaves: a stray click of the child's does nothing.
void Form1::Goodbye_Click() {}

// Every step raises nothing, so each runs whatever became of the ones before. A second double
// click during the wait runs all of this again, nested; the windows already unloaded are
// then skipped, and whichever exit reaches its end first ends the program.
void Form1::Goodbye_DblClick() {
  // Closing the volume program and the wait both handle events: the board can be closed, and
  // deleted, meanwhile. Its own steps are then skipped, and the program still ends.
  QPointer<Form1> board(this);
  Label1->setCaption(QStringLiteral("Good Bye"));
  if (MyAppid != 0) CloseVolumeProgram();
  tk::Forms::unload<Form2>();
  tk::Forms::unload<Form3>();
  tk::Forms::unload<Form4>();
  if (board) tk::loadPicture(Image1, nowDir + QStringLiteral("/TEDBYE.ICO"));
  if (board) slot(goodbyeSlot)->setCommand(QStringLiteral("play"));
  if (board) slot(goodbyeSlot)->setCommand(QStringLiteral("prev"));
  waitHandlingEvents(goodbyeWaitMs);
  platform::setKeyLock(false);
  platform::endProcessNow();
}

void Form1::curpoint_Click() { client()->setCursor(Qt::ArrowCursor); }

void Form1::curteddy_Click() {
  client()->setCursor(customPointer);
  if (tk::loadPointer(client(), nowDir + QStringLiteral("/teddy.cur"))) customPointer = client()->cursor();
}
