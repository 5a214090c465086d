#pragma once
// How the tests bring windows up: one window set for the test program, as the program has one,
// and WindowFixture, one test's windows in a program directory of its own. Controls are found
// by their names, as the program's own handlers find them.

#include "app/WindowSet.h"
#include "toolkit/MediaControl.h"
#include "support/ProgramDir.h"
#include "toolkit/ControlTable.h"

#include <QMenu>
#include <QStringList>
#include <memory>

class BoardWindow;

// The test program's window set.
WindowSet& windows();

// Unloads every window that is loaded (the board's unload handler runs) and deletes them.
void unloadAllWindows();

// One test's windows: a program directory of the test's own (the current directory while the
// fixture lives) and the program's message box recorded. The windows load at their first use
// from the window set, on what the test put in the directory. At the end a volume-control
// program the board started is closed and every window unloaded and deleted.
class WindowFixture {
 public:
  explicit WindowFixture(ProgramDir::Seed seed = ProgramDir::Seed::Empty);
  // A program directory made for the test, such as a BoardDir.
  explicit WindowFixture(std::unique_ptr<ProgramDir> dir);
  ~WindowFixture();
  WindowFixture(const WindowFixture&) = delete;
  WindowFixture& operator=(const WindowFixture&) = delete;

  ProgramDir& dir() const { return *dir_; }
  // The texts the program's message box showed, in their order.
  const QStringList& messages() const { return messages_; }

  // The board as the program starts: loaded (the start-up runs), shown and made active.
  BoardWindow& startUp();
  // The board, loaded at its first use; not shown by this.
  BoardWindow& board();
  // The board loaded, shown and active, once the window system has it.
  BoardWindow& showBoard();

  // Writes a small picture under `name`, so a test can tell which picture a window loaded.
  void writePicture(const QString& name) const;

 private:
  std::unique_ptr<ProgramDir> dir_;
  QStringList messages_;
};

// The control named `name` in `window` (a window, or any control holding others).
template <class T>
T* find(const QObject& window, const char* name) {
  return tk::control<T>(const_cast<QObject*>(&window), name);
}
template <class T>
T* find(const QObject* window, const char* name) {
  return find<T>(*window, name);
}

// Opens a menu the way a click on the menu bar does (its open handler runs), then closes it.
void openMenu(QMenu* menu);
