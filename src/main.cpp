// Tikko: a learning board for small children.
#include "app/Form1.h"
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
  MediaControl::prefetch(Form1::slotWaveFiles(QDir::currentPath()));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tikko"));
  platform::SingleCopy copy(QDir::currentPath());
  if (!copy.isFirst()) {
    std::fputs("Tikko already runs for this user and program directory: its board is brought to "
               "the front, and this copy ends.\n", stderr);
    return 1;
  }
  copy.onLaterCopy([] {
    if (Form1* board = tk::Forms::ifLoaded<Form1>()) {
      board->show();
      board->raise();
      board->activateWindow();
    }
  });
  // The board is the start-up window: loading it runs the start-up, then it is shown.
  Form1& board = tk::Forms::startUp<Form1>();
  tk::ScreenCovers otherScreens(board.client()->palette().color(QPalette::Window));
  return QApplication::exec();
}
