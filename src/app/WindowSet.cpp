/*
 * Makes the program's windows on demand and hands out the same one until it is unloaded. Two
 * arrays share one index: loaded_ says which window answers for an id now, made_ remembers the
 * last one built until it is deleted. The typed accessors go through window(), so asking for a
 * window can create it; ifLoaded() and unload() never do.
 */
#include "app/WindowSet.h"

#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "help/ReadMeWindow.h"
#include "platform/BackBuffer.h"

namespace {

// The id's value is the index into both arrays, so it must stay below windowCount.
std::size_t indexOf(tk::WindowId id) { return std::size_t(id); }

}  // namespace

// Their unload handlers do not run: the program is ending.
WindowSet::~WindowSet() {
  // A window already deleted has left its QPointer null, and deleting null does nothing.
  for (QPointer<tk::Form>& form : made_) delete form.data();
}

tk::Form* WindowSet::make(tk::WindowId id) {
  switch (id) {
    case tk::WindowId::Board: return new BoardWindow(*this);
    case tk::WindowId::ColorsShapes: return new ColorsShapesWindow(*this);
    case tk::WindowId::ChalkBoard: return new ChalkBoardWindow(*this);
    case tk::WindowId::Title: return new TitleWindow(*this);
    case tk::WindowId::ReadMe: return new ReadMeWindow;
  }
  return nullptr;
}

tk::Form& WindowSet::window(tk::WindowId id) {
  tk::Form*& slot = loaded_[indexOf(id)];
  if (!slot) {
    tk::Form* form = make(id);
    // Stored before load() runs, so a load handler that asks for this id gets this window, not a
    // second one.
    slot = form;
    made_[indexOf(id)] = form;
    form->setDetached([this, id, form] {
      // Clears the entry only if it is still this window's; a successor made under the same id
      // stays.
      if (loaded_[indexOf(id)] == form) loaded_[indexOf(id)] = nullptr;
    });
    form->load();
  }
  return *slot;
}

tk::Form* WindowSet::ifLoaded(tk::WindowId id) const { return loaded_[indexOf(id)]; }

void WindowSet::unload(tk::WindowId id) {
  if (tk::Form* form = loaded_[indexOf(id)]) form->unload();
}

// Compares with made_, so a window that is detached but not yet deleted is still recognised. Null
// is refused first because it would equal an empty entry.
bool WindowSet::isActivityWindow(const tk::Form* form) const {
  if (!form) return false;
  for (const tk::WindowId id : {tk::WindowId::Board, tk::WindowId::ColorsShapes, tk::WindowId::ChalkBoard})
    if (made_[indexOf(id)] == form) return true;
  return false;
}

void WindowSet::showTitle() { title().showTitle(); }
void WindowSet::showTitleButton() { title().showButton(); }

// Looks the title up with ifLoaded(), so none is created just to be waited for; after at most
// about 3000 ms the board is shown regardless.
BoardWindow& WindowSet::startUp() {
  BoardWindow& board = this->board();
  // Its back buffer is made ready on another core while the title draws.
  platform::prepareBackBuffer(board);
  // The board maps over the title, and until its own first frame it shows what is under it:
  // the title, drawn by then, never an empty screen.
  if (tk::Form* shownTitle = ifLoaded(tk::WindowId::Title))
    static_cast<TitleWindow*>(shownTitle)->waitUntilDrawn(3000);
  board.show();
  board.activateWindow();
  return board;
}

QStringList WindowSet::startUpWaveFiles(const QString& programDir) {
  return ColorsShapesWindow::waveFiles(programDir) + ChalkBoardWindow::waveFiles(programDir) +
         BoardWindow::slotWaveFiles(programDir);
}

// The unchecked casts here and below rely on make() pairing each id with its class.
BoardWindow& WindowSet::board() { return static_cast<BoardWindow&>(window(tk::WindowId::Board)); }
ColorsShapesWindow& WindowSet::colorsShapes() {
  return static_cast<ColorsShapesWindow&>(window(tk::WindowId::ColorsShapes));
}
ChalkBoardWindow& WindowSet::chalkBoard() {
  return static_cast<ChalkBoardWindow&>(window(tk::WindowId::ChalkBoard));
}
TitleWindow& WindowSet::title() { return static_cast<TitleWindow&>(window(tk::WindowId::Title)); }
ReadMeWindow& WindowSet::readMe() { return static_cast<ReadMeWindow&>(window(tk::WindowId::ReadMe)); }

void WindowSet::unloadAll() {
  for (const tk::WindowId id : {tk::WindowId::ReadMe, tk::WindowId::Board, tk::WindowId::ColorsShapes,
                                tk::WindowId::ChalkBoard, tk::WindowId::Title})
    unload(id);
}
