// The ChalkBoard: dots of the chosen width and colour where the pointer moves with a button
// held, wiping, the background and cursor menus. Mouse input goes through the window, and
// what the board shows is read from its surface, pixel by pixel.
#include "chalkboard/ChalkBoardWindow.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "support/Heard.h"
#include "support/PictureFiles.h"
#include "support/ProgramDir.h"
#include "support/Windows.h"
#include "toolkit/Pictures.h"

#include <QMenuBar>
#include <QTest>
#include <optional>
#include <memory>

namespace {

constexpr QRgb black = 0xFF000000, white = 0xFFFFFFFF;

QImage cursorImage(const QCursor& c) { return c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

bool sameCursor(const QCursor& a, const QCursor& b) {
  return a.shape() == b.shape() && a.hotSpot() == b.hotSpot() && cursorImage(a) == cursorImage(b);
}

// The rectangle of the pixels within `area` that differ from `background` (empty: none).
QRect paintedIn(const QImage& image, QRect area, QRgb background) {
  QRect found;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != background) found |= QRect(x, y, 1, 1);
  return found;
}

bool allOf(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != colour) return false;
  return true;
}

}  // namespace

class ChalkBoardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { TestAudio::useManualOutput(); }
  void init();
  void cleanup();

  void loadsABlackBoardAboveAFullWidthFrame();
  void dots_data();
  void dots();
  void pressWithoutMovementDrawsNothing();
  void dotsAreNotJoined();
  void newWidthAndColourApplyFromTheNextDot();
  void chalkOfTheBoardColourRubsOut_data();
  void chalkOfTheBoardColourRubsOut();
  void wipes_data();
  void wipes();
  void cursorMenuEnabling_data();
  void cursorMenuEnabling();
  void pointer_data();
  void pointer();
  void frameAndTeddyPlayTheSound_data();
  void frameAndTeddyPlayTheSound();
  void unloadClosesTheDevice();

 private:
  ChalkBoardWindow& form() { return *form_; }
  ChalkSurface* board() { return form_->surface(); }
  QWindow* window() { return form_->windowHandle(); }
  QPoint onWindow(QPoint boardPixel) { return board()->mapTo(form_, boardPixel); }
  void load();
  void click(QWidget* w) { QTest::mouseClick(window(), Qt::LeftButton, {}, w->mapTo(form_, w->rect().center())); }
  void item(const char* name) { form_->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
  // Press at `from`, move through `to`, release at the last point.
  void stroke(Qt::MouseButton button, QPoint from, const QList<QPoint>& to) {
    QTest::mousePress(window(), button, {}, onWindow(from));
    for (QPoint p : to) QTest::mouseMove(window(), onWindow(p));
    QTest::mouseRelease(window(), button, {}, onWindow(to.isEmpty() ? from : to.last()));
  }

  std::vector<float> listen(int ms = 300) {
    return TestAudio::pull(AudioEngine::instance().sampleRate() * ms / 1000);
  }

  std::optional<WindowFixture> fixture_;
  ChalkBoardWindow* form_ = nullptr;
  const QImage teddy_ = solidImage(QSize(32, 32), QColor(40, 30, 20));    // the black teddy
  const QImage teddy2_ = solidImage(QSize(32, 32), QColor(230, 220, 210));  // the white teddy
};

void ChalkBoardTest::init() {
  fixture_.emplace(ProgramDir::Seed::Empty);
  fixture_->dir().writeBytes(QStringLiteral("teddy.cur"), cursorFile(teddy_, QPoint(3, 4)));
  fixture_->dir().writeBytes(QStringLiteral("teddy2.cur"), cursorFile(teddy2_, QPoint(6, 2)));
  fixture_->dir().writeTone(QStringLiteral("hono3.WAV"), 520, 150);
  listen(400);  // whatever the last window left playing dies away
}

void ChalkBoardTest::load() {
  form_ = &windows().chalkBoard();
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_));
}

void ChalkBoardTest::cleanup() {
  fixture_.reset();
  form_ = nullptr;
}

void ChalkBoardTest::loadsABlackBoardAboveAFullWidthFrame() {
  form_ = &windows().chalkBoard();
  QVERIFY(!form().isVisible());
  QCOMPARE(form().programDir(), fixture_->dir().path());
  QCOMPARE(form().chalkWidth(), 5);
  QCOMPARE(form().chalkColour(), 0xFFFFFF);
  QCOMPARE(form().boardColour(), 0);
  QCOMPARE(find<MediaControl>(form(), "MMControl1")->deviceType(), QStringLiteral("WaveAudio"));
  QCOMPARE(find<MediaControl>(form(), "MMControl1")->fileName(), fixture_->dir().file(QStringLiteral("hono3.WAV")));
  QCOMPARE(find<MediaControl>(form(), "MMControl1")->focusPolicy() & Qt::TabFocus, 0);
  QVERIFY(!(form().windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
  QCOMPARE(form().windowTitle(), QStringLiteral("   Tikko    ChalkBoard"));
  load();
  // The frame spans the whole width, from 4620 twips down to the bottom, on any screen.
  const QRect frame = find<tk::Frame>(form(), "Frame1")->geometry();
  QCOMPARE(frame.topLeft(), QPoint(0, 308));
  QCOMPARE(frame.width(), board()->width());
  QCOMPARE(frame.bottom(), board()->rect().bottom());
  QVERIFY(allOf(board()->image(), black));
  // Each control with a pointer picture shows its own, stored with the window.
  const struct { QWidget* control; const char* pointer; } pointers[] = {
      {find<tk::TextBox>(form(), "Purple"), "brush.cur"}, {find<tk::TextBox>(form(), "White"), "brush.cur"},    {find<tk::TextBox>(form(), "Black"), "brush.cur"},
      {find<tk::Button>(form(), "Clear"), "eraser.cur"}, {find<tk::Button>(form(), "Command1"), "go.ico"},    {find<tk::Label>(form(), "Large"), "bar_thick.cur"},
      {find<tk::Label>(form(), "Meduim"), "bar_medium.cur"}, {find<tk::Label>(form(), "small"), "bar_thin.cur"}, {board(), "chalk.cur"}};
  for (const auto& p : pointers) {
    const auto stored = tk::readCursor(QStringLiteral(":/stored/") + QLatin1String(p.pointer));
    QVERIFY2(stored && sameCursor(p.control->cursor(), *stored), p.pointer);
  }
  QVERIFY(!find<tk::Image>(form(), "Image1")->picture().isNull());
  // Over the frame and its teddy the system arrow shows.
  QCOMPARE(find<tk::Frame>(form(), "Frame1")->cursor().shape(), Qt::ArrowCursor);
  QCOMPARE(find<tk::Image>(form(), "Image1")->cursor().shape(), Qt::ArrowCursor);
}

// One stroke after choosing a width and a colour: the dot lies where the pointer moved
// to, `width` pixels across, in the chosen colour, and nothing is drawn where it was pressed.
void ChalkBoardTest::dots_data() {
  QTest::addColumn<QString>("width");  // the label clicked; empty: the width at load
  QTest::addColumn<int>("pixels");
  QTest::addColumn<QString>("box");    // the colour box clicked; empty: the colour at load
  QTest::addColumn<QRgb>("colour");
  QTest::addColumn<Qt::MouseButton>("button");

  const struct { const char* label; int pixels; } widths[] = {{"small", 2}, {"Meduim", 5}, {"Large", 8}};
  const struct { const char* box; QRgb colour; } colours[] = {
      {"White", white},           {"Black", black},           {"Red", qRgb(255, 0, 0)},
      {"Blue", qRgb(0, 0, 255)},  {"Green", qRgb(0, 255, 0)}, {"Yellow", qRgb(255, 255, 0)},
      {"Purple", qRgb(255, 0, 255)}};
  for (const auto& w : widths)
    for (const auto& c : colours)
      QTest::addRow("%s %s", c.box, w.label) << w.label << w.pixels << c.box << c.colour << Qt::LeftButton;
  QTest::newRow("as loaded") << "" << 5 << "" << white << Qt::LeftButton;
  QTest::newRow("right button") << "Large" << 8 << "Green" << qRgb(0, 255, 0) << Qt::RightButton;
  QTest::newRow("middle button") << "small" << 2 << "Red" << qRgb(255, 0, 0) << Qt::MiddleButton;
}

void ChalkBoardTest::dots() {
  QFETCH(QString, width);
  QFETCH(int, pixels);
  QFETCH(QString, box);
  QFETCH(QRgb, colour);
  QFETCH(Qt::MouseButton, button);
  load();
  // Black chalk shows on the white board only.
  const QRgb background = colour == black ? white : black;
  if (colour == black) item("menbgwhite");
  if (!width.isEmpty()) click(form().findChild<QWidget*>(width));
  if (!box.isEmpty()) {
    click(form().findChild<QWidget*>(box));
    // No text cursor stays in a box.
    QCOMPARE(QApplication::focusWidget(), find<tk::Button>(form(), "Clear"));
  }

  const QPoint pressed(40, 40), moved(200, 150);
  stroke(button, pressed, {moved});
  const QImage image = board()->image();
  QCOMPARE(image.pixel(moved), colour);
  const QRect dot = paintedIn(image, QRect(moved - QPoint(20, 20), QSize(41, 41)), background);
  QCOMPARE(dot.size(), QSize(pixels, pixels));
  // Centred on the pointer: the same on either side, an even width half a pixel up and left.
  QCOMPARE(dot.left(), moved.x() - pixels / 2);
  QCOMPARE(dot.top(), moved.y() - pixels / 2);
  // Round, not square, once it is wide enough to tell.
  if (pixels >= 5) QCOMPARE(image.pixel(dot.topLeft()), background);
  QVERIFY(paintedIn(image, QRect(pressed - QPoint(20, 20), QSize(41, 41)), background).isEmpty());
}

void ChalkBoardTest::pressWithoutMovementDrawsNothing() {
  load();
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseClick(window(), b, {}, onWindow(QPoint(100, 100)));
    QTest::mouseDClick(window(), b, {}, onWindow(QPoint(150, 120)));
  }
  QVERIFY(allOf(board()->image(), black));
  QVERIFY(!form().isDrawing());
}

// A fast stroke leaves gaps between its dots; after the release moving draws nothing.
void ChalkBoardTest::dotsAreNotJoined() {
  load();
  stroke(Qt::LeftButton, QPoint(50, 50), {QPoint(60, 50), QPoint(160, 50)});
  const QImage image = board()->image();
  QCOMPARE(image.pixel(60, 50), white);
  QCOMPARE(image.pixel(160, 50), white);
  QVERIFY(paintedIn(image, QRect(70, 40, 80, 20), black).isEmpty());
  QTest::mouseMove(window(), onWindow(QPoint(250, 200)));
  QCOMPARE(board()->image().pixel(250, 200), black);
}

void ChalkBoardTest::newWidthAndColourApplyFromTheNextDot() {
  load();
  stroke(Qt::LeftButton, QPoint(50, 50), {QPoint(60, 60)});
  click(find<tk::Label>(form(), "Large"));
  click(find<tk::TextBox>(form(), "Red"));
  stroke(Qt::LeftButton, QPoint(100, 50), {QPoint(120, 60)});
  const QImage image = board()->image();
  QCOMPARE(paintedIn(image, QRect(40, 40, 40, 40), black).size(), QSize(5, 5));
  QCOMPARE(image.pixel(60, 60), white);
  QCOMPARE(paintedIn(image, QRect(100, 40, 40, 40), black).size(), QSize(8, 8));
  QCOMPARE(image.pixel(120, 60), qRgb(255, 0, 0));
}

void ChalkBoardTest::chalkOfTheBoardColourRubsOut_data() {
  QTest::addColumn<QString>("board");  // the background item
  QTest::addColumn<QString>("chalk");  // the colour box of the board's colour
  QTest::addColumn<QRgb>("background");
  QTest::newRow("black on the black board") << "menbgblack" << "Black" << black;
  QTest::newRow("white on the white board") << "menbgwhite" << "White" << white;
}

void ChalkBoardTest::chalkOfTheBoardColourRubsOut() {
  QFETCH(QString, board);
  QFETCH(QString, chalk);
  QFETCH(QRgb, background);
  load();
  item(board.toLatin1());
  click(find<tk::TextBox>(form(), "Purple"));
  stroke(Qt::LeftButton, QPoint(80, 80), {QPoint(100, 100)});
  QVERIFY(!allOf(this->board()->image(), background));
  click(find<tk::Label>(form(), "Large"));
  click(form().findChild<QWidget*>(chalk));
  stroke(Qt::LeftButton, QPoint(80, 80), {QPoint(100, 100)});
  QVERIFY(allOf(this->board()->image(), background));
}

// Whatever would paint the board afresh leaves only the background; the settings stay.
void ChalkBoardTest::wipes_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QRgb>("background");
  QTest::newRow("New") << "New" << black;
  QTest::newRow("black board again") << "menbgblack" << black;
  QTest::newRow("white board") << "menbgwhite" << white;
  QTest::newRow("hidden and shown again") << "hide" << black;
}

void ChalkBoardTest::wipes() {
  QFETCH(QString, action);
  QFETCH(QRgb, background);
  load();
  click(find<tk::Label>(form(), "Large"));
  click(find<tk::TextBox>(form(), "Blue"));
  stroke(Qt::LeftButton, QPoint(30, 30), {QPoint(50, 50), QPoint(90, 70)});
  QVERIFY(!allOf(board()->image(), black));

  if (action == QLatin1String("New")) {
    click(find<tk::Button>(form(), "Clear"));
  } else if (action == QLatin1String("hide")) {
    form().hide();
    load();
  } else {
    item(action.toLatin1());
  }
  QVERIFY(allOf(board()->image(), background));
  QCOMPARE(board()->background(), tk::fromRgb(background));
  // The chalk is as it was.
  QCOMPARE(form().chalkWidth(), 8);
  QCOMPARE(form().chalkColour(), 0xFF0000);
  stroke(Qt::LeftButton, QPoint(30, 30), {QPoint(60, 60)});
  QCOMPARE(board()->image().pixel(60, 60), qRgb(0, 0, 255));
}

// Opening "Cursor" enables the teddy that shows on the board and disables the other.
void ChalkBoardTest::cursorMenuEnabling_data() {
  QTest::addColumn<QStringList>("backgrounds");
  QTest::addColumn<bool>("teddyWhite");
  QTest::addColumn<bool>("teddyBlack");
  QTest::newRow("black board at load") << QStringList{} << true << false;
  QTest::newRow("white board") << QStringList{"menbgwhite"} << false << true;
  QTest::newRow("white then black board") << QStringList{"menbgwhite", "menbgblack"} << true << false;
}

void ChalkBoardTest::cursorMenuEnabling() {
  QFETCH(QStringList, backgrounds);
  QFETCH(bool, teddyWhite);
  QFETCH(bool, teddyBlack);
  load();
  for (const QString& bg : backgrounds) item(bg.toLatin1());
  // Open it twice: the enabling is worked out anew each time, from the board's colour.
  for (int round = 0; round < 2; ++round) {
    QMenuBar* bar = form().menuBar();
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      bar->mapTo(form_, bar->actionGeometry(find<QMenu>(form(), "Curselect")->menuAction()).center()));
    QTRY_VERIFY(find<QMenu>(form(), "Curselect")->isVisible());
    QCOMPARE(find<QAction>(form(), "tedwhite")->isEnabled(), teddyWhite);
    QCOMPARE(find<QAction>(form(), "tedblack")->isEnabled(), teddyBlack);
    QVERIFY(find<QAction>(form(), "curpoint")->isEnabled());
    find<QMenu>(form(), "Curselect")->close();
    QTRY_VERIFY(!find<QMenu>(form(), "Curselect")->isVisible());
  }
}

// The board's pointer: a kind (arrow or custom) and a picture. The background items change
// the picture only; a file that cannot be read leaves the picture as it was.
void ChalkBoardTest::pointer_data() {
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QString>("missing");   // a pointer file removed first
  QTest::addColumn<QString>("expected");  // "arrow", "teddy", "teddy2", "start"
  QTest::newRow("teddy white") << QStringList{"tedwhite"} << "" << "teddy2";
  QTest::newRow("teddy black") << QStringList{"tedblack"} << "" << "teddy";
  QTest::newRow("pointer") << QStringList{"curpoint"} << "" << "arrow";
  QTest::newRow("white board turns the teddy black") << QStringList{"tedwhite", "menbgwhite"} << "" << "teddy";
  QTest::newRow("black board turns the teddy white") << QStringList{"tedblack", "menbgblack"} << "" << "teddy2";
  QTest::newRow("white board shows the teddy at once") << QStringList{"menbgwhite"} << "" << "teddy";
  QTest::newRow("arrow stays on a new board") << QStringList{"curpoint", "menbgwhite"} << "" << "arrow";
  QTest::newRow("new picture shows with the teddy kind")
      << QStringList{"curpoint", "menbgwhite", "tedblack"} << "" << "teddy";
  QTest::newRow("teddy white missing") << QStringList{"tedwhite"} << "teddy2.cur" << "start";
  QTest::newRow("teddy black missing after the arrow") << QStringList{"curpoint", "tedblack"} << "teddy.cur"
                                                       << "start";
  QTest::newRow("white board with its teddy missing") << QStringList{"tedwhite", "menbgwhite"} << "teddy.cur"
                                                      << "teddy2";
}

void ChalkBoardTest::pointer() {
  QFETCH(QStringList, items);
  QFETCH(QString, missing);
  QFETCH(QString, expected);
  if (!missing.isEmpty()) fixture_->dir().remove(missing);
  load();
  const QCursor start = board()->cursor();
  for (const QString& name : items) item(name.toLatin1());

  const QCursor now = board()->cursor();
  if (expected == QLatin1String("arrow")) {
    QCOMPARE(now.shape(), Qt::ArrowCursor);
  } else if (expected == QLatin1String("start")) {
    QVERIFY(sameCursor(now, start));
  } else {
    const bool black = expected == QLatin1String("teddy");
    QCOMPARE(now.shape(), Qt::BitmapCursor);
    QCOMPARE(now.hotSpot(), black ? QPoint(3, 4) : QPoint(6, 2));
    QCOMPARE(cursorImage(now).pixel(10, 10), (black ? teddy_ : teddy2_).pixel(10, 10));
  }
  // The controls' own pointers and the frame's arrow do not follow the menu.
  QCOMPARE(find<tk::Frame>(form(), "Frame1")->cursor().shape(), Qt::ArrowCursor);
}

// The frame and its teddy play the window's sound; nothing else on the window does. With the
// sound file missing everything works the same, silently.
void ChalkBoardTest::frameAndTeddyPlayTheSound_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QPoint>("at");  // in the target's coordinates; (-1, -1) its centre
  QTest::addColumn<int>("times");
  QTest::addColumn<bool>("soundFile");
  const QPoint centre(-1, -1);
  const struct { const char* name; const char* target; QPoint at; int times; } rows[] = {
      {"frame", "Frame1", QPoint(150, 115), 1}, {"teddy", "Image1", centre, 1},
      {"colour box", "Red", centre, 0},         {"width", "Meduim", centre, 0},
      {"New", "Clear", centre, 0},              {"board", "Form3", QPoint(200, 150), 0}};
  for (bool file : {true, false})
    for (const auto& r : rows)
      QTest::addRow("%s%s", r.name, file ? "" : ", no sound file") << r.target << r.at << r.times << file;
}

void ChalkBoardTest::frameAndTeddyPlayTheSound() {
  QFETCH(QString, target);
  QFETCH(QPoint, at);
  QFETCH(int, times);
  QFETCH(bool, soundFile);
  if (!soundFile) fixture_->dir().remove(QStringLiteral("hono3.WAV"));
  load();
  QWidget* w = target == QLatin1String("Form3") ? board() : form().findChild<QWidget*>(target);
  if (at == QPoint(-1, -1)) at = w->rect().center();
  QTest::mouseClick(window(), Qt::LeftButton, {}, w->mapTo(form_, at));
  const auto mix = listen();
  if (soundFile)
    QCOMPARE(countSound(mix, AudioEngine::instance().sampleRate(), fixture_->dir().file(QStringLiteral("hono3.WAV"))), times);
  else
    QCOMPARE(peak(mix), 0.0f);
  QVERIFY(form().isVisible());
}

void ChalkBoardTest::unloadClosesTheDevice() {
  load();
  MediaControl* device = find<MediaControl>(form(), "MMControl1");
  QVERIFY(device->isOpen());
  windows().unload(tk::WindowId::ChalkBoard);
  // Still there until the event loop deletes it.
  QVERIFY(!device->isOpen());
}

QTEST_MAIN(ChalkBoardTest)
#include "tst_chalkboard.moc"
