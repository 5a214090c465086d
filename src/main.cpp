// Tikko: a learning board for small children.
#include "app/BoardWindow.h"
#include "app/WindowSet.h"
#include "media/MediaControl.h"
#include "platform/Fonts.h"
#include "platform/SingleCopy.h"
#include "toolkit/ScreenCovers.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
  // Work that would hold the start-up back runs on other cores while the window system comes
  // up: the fonts' configuration, and the board's sounds, which the start-up then opens from
  // the same program directory.
  platform::warmUpFonts();
  MediaControl::prefetch(BoardWindow::slotWaveFiles(QDir::currentPath()));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tikko"));
  platform::SingleCopy copy(QDir::currentPath());
  if (!copy.isFirst()) {
    std::fputs("Tikko already runs for this user and program directory: its board is brought to "
               "the front, and this copy ends.\n", stderr);
    return 1;
  }
  WindowSet windows;
  copy.onLaterCopy([&windows] {
    if (tk::Form* board = windows.ifLoaded(tk::WindowId::Board)) {
      board->show();
      board->raise();
      board->activateWindow();
    }
  });
  // The board is the start-up window: loading it runs the start-up, then it is shown.
  BoardWindow& board = windows.startUp();
  tk::ScreenCovers otherScreens(board.client()->palette().color(QPalette::Window));
  return QApplication::exec();
}
