// The Colors and Shapes window: choices and what the display shows, clicks that are no
// choice, the cursor menu, and missing or broken files. Clicks go through the window, so
// they land where a child's would.
#include "colors_shapes/ColorsShapesWindow.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "support/Heard.h"
#include "support/PictureFiles.h"
#include "support/ProgramDir.h"
#include "support/Windows.h"
#include "toolkit/Pictures.h"

#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <optional>
#include <memory>

namespace {

constexpr tk::BgrColor red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000, yellow = 0x00FFFF,
                       orange = 0x0080FF, purple = 0xFF00FF;

struct Colour {
  const char* control;  // the label's name
  const char* cc;
  const char* filePart;
  tk::BgrColor fill;
};
constexpr Colour colourCases[] = {
    {"Red", "red", "red", red},          {"Green", "green", "green", green},
    {"Blue", "blue", "blue", blue},      {"Yellow", "yellow", "yel", yellow},
    {"White", "orange", "org", orange},  {"Purple", "purple", "purp", purple},
};

struct ShapeCase {
  const char* control;
  const char* filePrefix;  // nullptr: a drawn shape
  tk::ShapeKind kind;
};
constexpr ShapeCase shapeCases[] = {
    {"Square", nullptr, tk::ShapeKind::Square},
    {"Circle", nullptr, tk::ShapeKind::Circle},
    {"Rectangle", nullptr, tk::ShapeKind::Rectangle},
    {"Oval", nullptr, tk::ShapeKind::Oval},
    {"Triangle", "tri", tk::ShapeKind::Rectangle},
    {"Diamond", "dia", tk::ShapeKind::Rectangle},
    {"Star", "str", tk::ShapeKind::Rectangle},
};

QString fileName(const char* prefix, const char* part) {
  return QString::fromLatin1(prefix) + QString::fromLatin1(part) + QStringLiteral(".bmp");
}

// Every shape file gets its own size, so Image1's size (it takes its picture's) tells
// which file it shows.
QSize sizeOf(const QString& file) {
  unsigned n = 0;
  for (QChar ch : file) n = n * 31 + ch.unicode();
  return QSize(60 + int(n % 97), 40 + int((n / 97) % 89));
}

void writeShapeFiles(const ProgramDir& dir) {
  for (const auto& c : colourCases) {
    for (const char* prefix : {"tri", "dia", "str"}) {
      const QString name = fileName(prefix, c.filePart);
      solidImage(sizeOf(name), tk::toColor(c.fill)).save(dir.file(name), "BMP");
    }
  }
}

// A click where the child would click: through the window, so it reaches whatever lies
// on top at that spot. `at` is in `w`'s coordinates; by default its centre.
void clickOn(tk::Form& form, QWidget* w, QPoint at = QPoint(-1, -1)) {
  if (at == QPoint(-1, -1)) at = w->rect().center();
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, w->mapTo(&form, at));
}

QImage cursorImage(const QCursor& c) { return c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

bool sameCursor(const QCursor& a, const QCursor& b) {
  return a.shape() == b.shape() && a.hotSpot() == b.hotSpot() && cursorImage(a) == cursorImage(b);
}

}  // namespace

class ColorsShapesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { TestAudio::useManualOutput(); }
  void init();
  void cleanup();

  void loadsHiddenShowingAYellowRectangle();
  void choices_data();
  void choices();
  void drawnShapesFitTheDisplay_data();
  void drawnShapesFitTheDisplay();
  void otherClicksChangeNothing_data();
  void otherClicksChangeNothing();
  void everyChoiceRingsTheChoiceSound_data();
  void everyChoiceRingsTheChoiceSound();
  void unreadablePictureLeavesTheDisplayEmpty_data();
  void unreadablePictureLeavesTheDisplayEmpty();
  void everyClickWorksWithoutAnyFile();
  void bundledPicturesAllLoad();
  void unloadClosesBothDevices();
  void cursorMenu_data();
  void cursorMenu();

 private:
  ColorsShapesWindow& form() { return *form_; }
  QWidget* widget(const QString& name) {
    auto* w = form_->findChild<QWidget*>(name);
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
  }
  void load();
  // Clicks each control in turn (or triggers the menu item of that name), and listens to
  // what the engine mixes after each click.
  void clickAll(const QStringList& names) {
    for (const QString& name : names) {
      if (auto* item = form_->findChild<QAction*>(name))
        item->trigger();
      else
        clickOn(form(), widget(name));
      listen();
    }
  }
  void listen(int ms = 250) {
    const auto mix = TestAudio::pull(AudioEngine::instance().sampleRate() * ms / 1000);
    heard_.insert(heard_.end(), mix.begin(), mix.end());
  }
  int timesHeard(const char* file) {
    return countSound(heard_, AudioEngine::instance().sampleRate(), fixture_->dir().file(QString::fromLatin1(file)));
  }

  std::optional<WindowFixture> fixture_;
  ColorsShapesWindow* form_ = nullptr;
  std::vector<float> heard_;
};

void ColorsShapesTest::init() {
  fixture_.emplace(ProgramDir::Seed::Empty);
  if (QByteArray(QTest::currentTestFunction()) != "everyClickWorksWithoutAnyFile") {
    writeShapeFiles(fixture_->dir());
    // Two tones that cannot be taken for each other.
    fixture_->dir().writeTone(QStringLiteral("ding.WAV"), 880, 150);
    fixture_->dir().writeTone(QStringLiteral("hono2.WAV"), 330, 150);
  }
  // Whatever the last window left playing dies away before this test listens.
  listen(400);
  heard_.clear();
}

void ColorsShapesTest::load() {
  form_ = &windows().colorsShapes();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void ColorsShapesTest::cleanup() {
  fixture_.reset();
  form_ = nullptr;
}

void ColorsShapesTest::loadsHiddenShowingAYellowRectangle() {
  form_ = &windows().colorsShapes();
  // Loading does not show the window.
  QVERIFY(!form().isVisible());
  QCOMPARE(form().programDir(), fixture_->dir().path());
  QCOMPARE(form().chosenColour(), QStringLiteral("yellow"));
  QCOMPARE(form().triangleFlag(), 0);
  QCOMPARE(form().diamondFlag(), 0);
  QCOMPARE(form().starFlag(), 0);
  QVERIFY(!find<tk::Shape>(form(), "Shape1")->isHidden());
  QVERIFY(find<tk::Image>(form(), "Image1")->isHidden());
  QCOMPARE(find<tk::Shape>(form(), "Shape1")->kind(), tk::ShapeKind::Rectangle);
  QCOMPARE(find<tk::Shape>(form(), "Shape1")->fillColor(), yellow);
  const struct { MediaControl* device; const char* file; } devices[] = {
      {find<MediaControl>(form(), "MMControl1"), "/ding.WAV"}, {find<MediaControl>(form(), "MMControl2"), "/hono2.WAV"}};
  for (const auto& d : devices) {
    QCOMPARE(d.device->deviceType(), QStringLiteral("WaveAudio"));
    QCOMPARE(d.device->fileName(), fixture_->dir().path() + QLatin1String(d.file));
    QCOMPARE(d.device->focusPolicy() & Qt::TabFocus, 0);
  }
  QCOMPARE(form().windowTitle(), QStringLiteral("   Tikko     Colors & Shapes"));
  // The stored pictures and pointers are found: the display picture takes its bitmap's
  // size, the navigation labels have the GO pointer, the window the chalk teddy.
  QCOMPARE(find<tk::Image>(form(), "Image1")->size(), QSize(184, 183));
  for (tk::Image* picture : {find<tk::Image>(form(), "Image2"), find<tk::Image>(form(), "Image3"), find<tk::Image>(form(), "Image4"), find<tk::Image>(form(), "Image5")})
    QVERIFY2(!picture->picture().isNull(), qPrintable(picture->objectName()));
  const auto go = tk::readCursor(QStringLiteral(":/stored/go.ico"));
  const auto chalk = tk::readCursor(QStringLiteral(":/stored/chalk.cur"));
  QVERIFY(go && chalk);
  QVERIFY(sameCursor(find<tk::Label>(form(), "Label1")->cursor(), *go));
  QVERIFY(sameCursor(find<tk::Label>(form(), "Label4")->cursor(), *go));
  QVERIFY(sameCursor(form().client()->cursor(), *chalk));
  QVERIFY(sameCursor(find<tk::Label>(form(), "Red")->cursor(), *chalk));
  // No way to close it from its frame.
  QVERIFY(!(form().windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
}

// Each row: the clicks in order, then what the display shows. `source` is the file Image1
// last read (empty: none was read), whether Image1 shows or not.
void ColorsShapesTest::choices_data() {
  QTest::addColumn<QStringList>("clicks");
  QTest::addColumn<bool>("picture");
  QTest::addColumn<tk::ShapeKind>("kind");
  QTest::addColumn<QString>("source");
  QTest::addColumn<tk::BgrColor>("fill");
  QTest::addColumn<QString>("cc");

  const auto add = [](const char* name, QStringList clicks, bool picture, tk::ShapeKind kind,
                      QString source, tk::BgrColor fill, const char* cc) {
    QTest::newRow(name) << clicks << picture << kind << source << fill << QString::fromLatin1(cc);
  };
  for (const auto& c : colourCases) {
    for (const auto& s : shapeCases) {
      const QByteArray row = QByteArray(c.control) + " then " + s.control;
      const QString source = s.filePrefix ? fileName(s.filePrefix, c.filePart) : QString();
      add(row, {QString::fromLatin1(c.control), QString::fromLatin1(s.control)}, s.filePrefix != nullptr,
          s.kind, source, c.fill, c.cc);
    }
  }
  // A colour chosen while a picture shows replaces the picture with the new colour's file.
  for (const auto& s : shapeCases) {
    if (!s.filePrefix) continue;
    for (const auto& c : colourCases) {
      const QByteArray row = QByteArray(s.control) + " then " + c.control;
      add(row, {QString::fromLatin1(s.control), QString::fromLatin1(c.control)}, true, s.kind,
          fileName(s.filePrefix, c.filePart), c.fill, c.cc);
    }
  }
  using K = tk::ShapeKind;
  add("triangle first is yellow", {"Triangle"}, true, K::Rectangle, "triyel.bmp", yellow, "yellow");
  add("star, circle, green reads no file", {"Star", "Circle", "Green"}, false, K::Circle, "stryel.bmp", green,
      "green");
  add("triangle, square, red reads no file", {"Triangle", "Square", "Red"}, false, K::Square, "triyel.bmp", red,
      "red");
  add("diamond, oval, blue reads no file", {"Diamond", "Oval", "Blue"}, false, K::Oval, "diayel.bmp", blue,
      "blue");
  add("circle, diamond, square keeps the colour", {"Red", "Circle", "Diamond", "Square"}, false, K::Square,
      "diared.bmp", red, "red");
  add("same colour twice on a picture", {"Star", "Blue", "Blue"}, true, K::Rectangle, "strblue.bmp", blue, "blue");
  add("drawn shape again changes nothing", {"Oval", "Oval"}, false, K::Oval, "", yellow, "yellow");
  add("picture after a drawn shape and a colour", {"Star", "Oval", "Purple", "Triangle"}, true, K::Oval,
      "tripurp.bmp", purple, "purple");
  add("colour on a drawn shape after a picture", {"Diamond", "Rectangle", "Blue"}, false, K::Rectangle,
      "diayel.bmp", blue, "blue");
  // The small drawings and pictures beside the words choose the same shapes.
  add("small square drawing", {"Green", "Shape4"}, false, K::Square, "", green, "green");
  add("small circle drawing", {"Green", "Shape5"}, false, K::Circle, "", green, "green");
  add("small rectangle drawing", {"Oval", "Shape6"}, false, K::Rectangle, "", yellow, "yellow");
  add("small oval drawing", {"Green", "Shape7"}, false, K::Oval, "", green, "green");
  add("small triangle picture", {"Red", "Image2"}, true, K::Rectangle, "trired.bmp", red, "red");
  add("small diamond picture", {"White", "Image3"}, true, K::Rectangle, "diaorg.bmp", orange, "orange");
  add("small star picture", {"Purple", "Image4"}, true, K::Rectangle, "strpurp.bmp", purple, "purple");
}

void ColorsShapesTest::choices() {
  QFETCH(QStringList, clicks);
  QFETCH(bool, picture);
  QFETCH(tk::ShapeKind, kind);
  QFETCH(QString, source);
  QFETCH(tk::BgrColor, fill);
  QFETCH(QString, cc);
  load();
  clickAll(clicks);

  QCOMPARE(find<tk::Image>(form(), "Image1")->isHidden(), !picture);
  QCOMPARE(find<tk::Shape>(form(), "Shape1")->isHidden(), picture);
  QCOMPARE(find<tk::Shape>(form(), "Shape1")->kind(), kind);
  QCOMPARE(find<tk::Shape>(form(), "Shape1")->fillColor(), fill);
  QCOMPARE(form().chosenColour(), cc);
  QCOMPARE(find<tk::Image>(form(), "Image1")->pictureSource(), source.isEmpty() ? QString() : fixture_->dir().file(source));
  if (picture) {
    // Not stretched: Image1 takes its bitmap's size, its top-left corner fixed.
    QCOMPARE(find<tk::Image>(form(), "Image1")->size(), sizeOf(source));
    QCOMPARE(find<tk::Image>(form(), "Image1")->pos(), tk::twipsRect(810, 900, 0, 0).topLeft());
    // The flag of the picture shape shown is 2, the others are not.
    const int flags = (form().triangleFlag() == 2) + (form().diamondFlag() == 2) + (form().starFlag() == 2);
    QCOMPARE(flags, 1);
    const char* prefix = form().triangleFlag() == 2 ? "tri" : form().diamondFlag() == 2 ? "dia" : "str";
    QVERIFY2(source.startsWith(QLatin1String(prefix)), prefix);
  }
}

// The display draws the chosen kind: rectangle and oval fill the area, square and circle
// are the largest that fit, centred; all filled solid.
void ColorsShapesTest::drawnShapesFitTheDisplay_data() {
  QTest::addColumn<QString>("click");
  QTest::addColumn<QSize>("size");  // in pixels; Shape1 is 2310 x 3975 twips = 154 x 265
  QTest::newRow("rectangle") << "Rectangle" << QSize(154, 265);
  QTest::newRow("oval") << "Oval" << QSize(154, 265);
  QTest::newRow("square") << "Square" << QSize(154, 154);
  QTest::newRow("circle") << "Circle" << QSize(154, 154);
}

void ColorsShapesTest::drawnShapesFitTheDisplay() {
  QFETCH(QString, click);
  QFETCH(QSize, size);
  load();
  clickOn(form(), widget(QStringLiteral("Green")));
  clickOn(form(), widget(click));
  tk::Shape* shape = find<tk::Shape>(form(), "Shape1");
  QCOMPARE(shape->size(), QSize(154, 265));
  const QRect figure = shape->figureRect();
  QCOMPARE(figure.size(), size);
  // Centred, to the pixel.
  QVERIFY(std::abs(figure.left() - (shape->width() - 1 - figure.right())) <= 1);
  QVERIFY(std::abs(figure.top() - (shape->height() - 1 - figure.bottom())) <= 1);
  // What is drawn, on the black window: the fill at the figure's centre and just inside
  // its top edge; the background just above the figure.
  const QImage drawn = form().client()->grab(shape->geometry()).toImage();
  const QRgb fill = tk::toRgb(green);
  QCOMPARE(drawn.pixel(figure.center()), fill);
  QCOMPARE(drawn.pixel(figure.center().x(), figure.top() + 3), fill);
  if (figure.top() > 2) QCOMPARE(drawn.pixel(figure.center().x(), figure.top() - 2), qRgb(0, 0, 0));
}

// Clicks that are no choice: the other-click sound (heard in the sound test) and nothing else.
void ColorsShapesTest::otherClicksChangeNothing_data() {
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QString>("target");
  QTest::addColumn<QPoint>("at");  // in the target's coordinates; (-1, -1) its centre
  const QPoint centre(-1, -1);
  QTest::newRow("display shape") << QStringList{"Red", "Circle"} << "Shape1" << centre;
  QTest::newRow("display picture") << QStringList{"Blue", "Star"} << "Image1" << centre;
  QTest::newRow("COLOR") << QStringList{"Green"} << "Label2" << centre;
  QTest::newRow("SHAPE") << QStringList{"Triangle"} << "Label3" << centre;
  QTest::newRow("teddy") << QStringList{} << "Image5" << centre;
  QTest::newRow("colour frame") << QStringList{"Oval"} << "Shape2" << QPoint(1, 100);
  QTest::newRow("shape frame") << QStringList{"Diamond"} << "Shape3" << QPoint(1, 200);
  QTest::newRow("inside the shape frame") << QStringList{"Square"} << "Shape3" << QPoint(10, 10);
  QTest::newRow("black background") << QStringList{"Purple", "Star"} << "Image5" << QPoint(124, 10);
}

void ColorsShapesTest::otherClicksChangeNothing() {
  QFETCH(QStringList, before);
  QFETCH(QString, target);
  QFETCH(QPoint, at);
  load();
  clickAll(before);
  const auto state = [this] {
    return std::tuple(find<tk::Shape>(form(), "Shape1")->isHidden(), find<tk::Image>(form(), "Image1")->isHidden(), find<tk::Shape>(form(), "Shape1")->kind(),
                      find<tk::Shape>(form(), "Shape1")->fillColor(), find<tk::Image>(form(), "Image1")->pictureSource(), form().chosenColour(), form().triangleFlag(),
                      form().diamondFlag(), form().starFlag(), form().isVisible());
  };
  const auto was = state();
  heard_.clear();
  clickOn(form(), widget(target), at);
  listen();
  QVERIFY(state() == was);
  QCOMPARE(timesHeard("hono2.WAV"), 1);
  QCOMPARE(timesHeard("ding.WAV"), 0);
}

// Every choice rings the choice sound, also one that changes nothing visible; the menu
// gives no sound.
void ColorsShapesTest::everyChoiceRingsTheChoiceSound_data() {
  QTest::addColumn<QStringList>("clicks");
  QTest::addColumn<int>("dings");
  QTest::addColumn<int>("honos");
  QTest::newRow("colour") << QStringList{"Red"} << 1 << 0;
  QTest::newRow("drawn shape already shown") << QStringList{"Rectangle"} << 1 << 0;
  QTest::newRow("picture shape") << QStringList{"Star"} << 1 << 0;
  QTest::newRow("same colour twice on a picture") << QStringList{"Star", "Blue", "Blue"} << 3 << 0;
  QTest::newRow("small drawing and picture") << QStringList{"Shape5", "Image3"} << 2 << 0;
  QTest::newRow("choices and other clicks") << QStringList{"Green", "Label2", "Oval", "Image5"} << 2 << 2;
  QTest::newRow("cursor menu") << QStringList{"curteddy2", "curpoint2"} << 0 << 0;
}

void ColorsShapesTest::everyChoiceRingsTheChoiceSound() {
  QFETCH(QStringList, clicks);
  QFETCH(int, dings);
  QFETCH(int, honos);
  load();
  clickAll(clicks);
  QCOMPARE(timesHeard("ding.WAV"), dings);
  QCOMPARE(timesHeard("hono2.WAV"), honos);
}

// A picture file that is missing or cannot be read leaves the display empty: the picture shown
// before is another colour's or shape's. The colour is taken all the same.
void ColorsShapesTest::unreadablePictureLeavesTheDisplayEmpty_data() {
  QTest::addColumn<QString>("broken");
  QTest::addColumn<QByteArray>("bytes");  // empty: the file is missing
  QTest::addColumn<QStringList>("clicks");
  QTest::addColumn<QString>("cc");
  // Each shows another picture first, which must not stay on in place of the broken one.
  QTest::newRow("colour: missing") << "strred.bmp" << QByteArray() << QStringList{"Star", "Red"} << "red";
  QTest::newRow("colour: not a picture") << "strred.bmp" << QByteArray("not a bitmap at all")
                                         << QStringList{"Star", "Red"} << "red";
  QTest::newRow("shape: missing") << "diagreen.bmp" << QByteArray() << QStringList{"Green", "Star", "Diamond"}
                                  << "green";
  QTest::newRow("shape: empty file") << "diagreen.bmp" << QByteArray("") << QStringList{"Green", "Star", "Diamond"}
                                     << "green";
  QTest::newRow("first picture missing") << "triyel.bmp" << QByteArray() << QStringList{"Triangle"} << "yellow";
}

void ColorsShapesTest::unreadablePictureLeavesTheDisplayEmpty() {
  QFETCH(QString, broken);
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, clicks);
  QFETCH(QString, cc);
  fixture_->dir().remove(broken);
  if (!bytes.isNull()) fixture_->dir().writeBytes(broken, bytes);
  load();
  clickAll(clicks);
  QVERIFY(!find<tk::Image>(form(), "Image1")->isHidden());
  QVERIFY(find<tk::Shape>(form(), "Shape1")->isHidden());
  QVERIFY(find<tk::Image>(form(), "Image1")->picture().isNull());
  QCOMPARE(find<tk::Image>(form(), "Image1")->pictureSource(), QString());
  QCOMPARE(form().chosenColour(), cc);
}

// No sound file, no picture file: every click still works, silently and without a message.
void ColorsShapesTest::everyClickWorksWithoutAnyFile() {
  load();
  const QStringList all = {"Red",    "Star",   "Green",  "Square", "Circle", "Rectangle", "Oval",
                           "Triangle", "Diamond", "Blue",  "Yellow", "White",  "Purple",  "Shape4",
                           "Shape5", "Shape6", "Shape7", "Image2", "Image3", "Image4",  "Label2",
                           "Label3", "Image5", "Shape1"};
  for (const QString& name : all) {
    clickAll({name});
    QVERIFY2(find<tk::Shape>(form(), "Shape1")->isHidden() != find<tk::Image>(form(), "Image1")->isHidden(), qPrintable(name));
  }
  QCOMPARE(form().chosenColour(), QStringLiteral("purple"));
  QCOMPARE(find<tk::Shape>(form(), "Shape1")->fillColor(), purple);
  QVERIFY(find<tk::Image>(form(), "Image1")->pictureSource().isEmpty());
  QCOMPARE(peak(heard_), 0.0f);
  QVERIFY(!QApplication::activeModalWidget());
}

// The program directory's own bitmaps: every colour with every picture shape shows its file.
void ColorsShapesTest::bundledPicturesAllLoad() {
  fixture_.reset();  // first: it gives the current directory back
  fixture_.emplace(ProgramDir::Seed::Assets);
  load();
  for (const auto& s : shapeCases) {
    if (!s.filePrefix) continue;
    for (const auto& c : colourCases) {
      clickAll({QString::fromLatin1(c.control), QString::fromLatin1(s.control)});
      QCOMPARE(find<tk::Image>(form(), "Image1")->pictureSource(), fixture_->dir().file(fileName(s.filePrefix, c.filePart)));
      QCOMPARE(find<tk::Image>(form(), "Image1")->size(), find<tk::Image>(form(), "Image1")->picture().deviceIndependentSize().toSize());
    }
  }
}

void ColorsShapesTest::unloadClosesBothDevices() {
  load();
  MediaControl* devices[] = {find<MediaControl>(form(), "MMControl1"), find<MediaControl>(form(), "MMControl2")};
  for (MediaControl* d : devices) QVERIFY(d->isOpen());
  windows().unload(tk::WindowId::ColorsShapes);
  // Still there until the event loop deletes them.
  for (MediaControl* d : devices) QVERIFY(!d->isOpen());
}

// The menu changes the window's own pointer only; the navigation labels keep theirs.
void ColorsShapesTest::cursorMenu_data() {
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<bool>("teddyFile");
  QTest::addColumn<QString>("expected");  // "arrow", "teddy" (the file's), "start" (as loaded)
  QTest::newRow("pointer") << QStringList{"curpoint2"} << true << "arrow";
  QTest::newRow("teddy") << QStringList{"curteddy2"} << true << "teddy";
  QTest::newRow("teddy then pointer") << QStringList{"curteddy2", "curpoint2"} << true << "arrow";
  QTest::newRow("pointer then teddy") << QStringList{"curpoint2", "curteddy2"} << true << "teddy";
  QTest::newRow("teddy twice") << QStringList{"curteddy2", "curteddy2"} << true << "teddy";
  // The kind becomes custom before the file is read: the picture it had shows.
  QTest::newRow("teddy missing") << QStringList{"curteddy2"} << false << "start";
  QTest::newRow("pointer, then teddy missing") << QStringList{"curpoint2", "curteddy2"} << false << "start";
}

void ColorsShapesTest::cursorMenu() {
  QFETCH(QStringList, items);
  QFETCH(bool, teddyFile);
  QFETCH(QString, expected);
  const QImage teddy = solidImage(QSize(32, 32), QColor(200, 120, 40));
  if (teddyFile) fixture_->dir().writeBytes(QStringLiteral("teddy2.cur"), cursorFile(teddy, QPoint(5, 9)));
  load();
  const QCursor start = form().client()->cursor();
  const QCursor label1 = find<tk::Label>(form(), "Label1")->cursor();
  const QCursor label4 = find<tk::Label>(form(), "Label4")->cursor();
  for (const QString& item : items) form().findChild<QAction*>(item)->trigger();

  const QCursor now = form().client()->cursor();
  if (expected == QLatin1String("arrow")) {
    QCOMPARE(now.shape(), Qt::ArrowCursor);
  } else if (expected == QLatin1String("teddy")) {
    QCOMPARE(now.shape(), Qt::BitmapCursor);
    QCOMPARE(now.hotSpot(), QPoint(5, 9));
    QCOMPARE(cursorImage(now).pixel(16, 16), teddy.pixel(16, 16));
  } else {
    QVERIFY(sameCursor(now, start));
  }
  // The navigation labels keep their own pointer whatever the menu chooses.
  QVERIFY(sameCursor(find<tk::Label>(form(), "Label1")->cursor(), label1));
  QVERIFY(sameCursor(find<tk::Label>(form(), "Label4")->cursor(), label4));
}

QTEST_MAIN(ColorsShapesTest)
#include "tst_colorsshapes.moc"
