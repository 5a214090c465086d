// Tikko: a learning board for small children.
#include "app/Form1.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
  // The board's sounds decode on another core while the window system comes up; the
  // start-up opens them from the same program directory.
  MediaControl::prefetch(Form1::slotWaveFiles(QDir::currentPath()));
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tikko"));
  // The board is the start-up window: loading it runs the start-up, then it is shown.
  tk::Forms::startUp<Form1>();
  return QApplication::exec();
}
