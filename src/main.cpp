// Tikko: a learning board for small children.
#include "app/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tikko"));
  // The board is the start-up window: loading it runs the start-up, then it is shown.
  tk::Forms::startUp<Form1>();
  return QApplication::exec();
}
