// The toolkit's floor for the whole-program benchmark: what the same Qt costs to bring up a
// window of the board's kind with nothing of the program in it. A bare QWidget covering the
// screen, a menu bar of six menus and 40 coloured labels; no audio, no files, no pictures.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Tikko floor"));
  window.setGeometry(QGuiApplication::primaryScreen()->geometry());

  auto* bar = new QMenuBar(&window);
  for (const char* caption : {"Volume", "Recorder", "Cursor", "Exit", "Menu", "Help"}) {
    QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
    menu->addAction(QStringLiteral("On"));
    menu->addAction(QStringLiteral("Off"));
  }
  bar->adjustSize();

  constexpr int columns = 10;
  constexpr int labelCount = 40;
  const int width = window.width() / columns;
  const int height = (window.height() - bar->height()) / (labelCount / columns);
  for (int i = 0; i < labelCount; ++i) {
    auto* label = new QLabel(QString(QChar(u'A' + i % 26)), &window);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, QColor::fromHsv(i * 360 / labelCount, 160, 230));
    label->setPalette(colours);
    label->setGeometry(i % columns * width, bar->height() + i / columns * height, width - 4, height - 4);
  }
  window.show();
  return QApplication::exec();
}
