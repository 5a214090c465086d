// Tikko: a learning board for small children.
#include "app/BoardWindow.h"
#include "app/WindowSet.h"
#include "media/MediaControl.h"
#include "platform/Fonts.h"
#include "toolkit/Zoom.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
  // Work that would hold the start-up back runs on other cores while the window system comes
  // up: the fonts' configuration, and the board's sounds, which the start-up then opens from
  // the same program directory.
  platform::warmUpFonts();
  MediaControl::prefetch(BoardWindow::slotWaveFiles(QDir::currentPath()));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tikko"));
  // --zoom=1 shows the windows at the size they were drawn for, whatever the screen.
  tk::takeZoomArgument(QApplication::arguments());
  WindowSet windows;
  // The board is the start-up window: loading it runs the start-up, then it is shown.
  windows.startUp();
  return QApplication::exec();
}
