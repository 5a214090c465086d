// Moving between the board, the Colors and Shapes window and the ChalkBoard: which windows
// show afterwards, and that each keeps its state from one visit to the next.
#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "support/Heard.h"
#include "support/PictureFiles.h"
#include "support/ProgramDir.h"
#include "support/Windows.h"
#include "toolkit/Pictures.h"

#include <QTest>
#include <memory>
#include <optional>

namespace {

// Drives three windows with simulated mouse clicks and checks visibility, focus, sound and kept
// state after each move. One fixture is made in initTestCase() and shared by the test functions,
// so a row starts from whatever the previous one left, and show() has to set all three windows
// before go() clicks a route. The click here goes to the form's native window at the widget's
// mapped centre, so Qt finds the target by position: the form must be on screen and the widget
// uncovered.
void clickOn(tk::Form& form, QWidget* w) {
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, w->mapTo(&form, w->rect().center()));
}

struct Shown {
  bool board, colorsShapes, chalkBoard;
};

}  // namespace

// Lets a Shown travel through QVariant, which addColumn and QFETCH need. It stands outside the
// unnamed namespace because the macro specializes a template of Qt's own.
Q_DECLARE_METATYPE(Shown)

class TestNavigation : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void routes_data();
  void routes();
  void visitsKeepEachWindowsState();

 private:
  BoardWindow& board() { return windows().board(); }
  ColorsShapesWindow& colorsShapes() { return windows().colorsShapes(); }
  ChalkBoardWindow& chalkBoard() { return windows().chalkBoard(); }
  void show(const Shown& s) {
    board().setVisible(s.board);
    colorsShapes().setVisible(s.colorsShapes);
    chalkBoard().setVisible(s.chalkBoard);
    // Hidden forms are skipped, since waiting for one to be exposed would only time out. The casts
    // give the list a single pointer type.
    for (tk::Form* f : {static_cast<tk::Form*>(&board()), static_cast<tk::Form*>(&colorsShapes()),
                        static_cast<tk::Form*>(&chalkBoard())})
      if (f->isVisible()) QVERIFY(QTest::qWaitForWindowExposed(f));
  }
  // Names are compared whole, so "Colors and Shapes" does not also match "GoTo Colors and Shapes".
  // Each name leads to one click, in the window being left; an unknown name clicks nothing.
  void go(const QString& route) {
    if (route == QLatin1String("GoTo Tikko")) clickOn(colorsShapes(), find<tk::Label>(colorsShapes(), "Label1"));
    if (route == QLatin1String("GoTo Chalk Board")) clickOn(colorsShapes(), find<tk::Label>(colorsShapes(), "Label4"));
    if (route == QLatin1String("Colors and Shapes")) clickOn(board(), find<tk::Label>(board(), "colorshapes"));
    if (route == QLatin1String("GoTo Colors and Shapes")) clickOn(chalkBoard(), find<tk::Button>(chalkBoard(), "Command1"));
  }

  std::optional<WindowFixture> fixture_;
};

void TestNavigation::initTestCase() {
  // Manual output comes before the fixture, so that sound advances only when a test pulls it and
  // silence can be measured exactly.
  TestAudio::useManualOutput();
  fixture_.emplace(ProgramDir::Seed::Empty);
  const ProgramDir* dir_ = &fixture_->dir();
  for (const char* name : {"trired.bmp", "strred.bmp", "diared.bmp"})
    solidImage(QSize(90, 80), Qt::red).save(dir_->file(QString::fromLatin1(name)), "BMP");
  for (const char* name : {"ding.WAV", "hono2.WAV", "hono3.WAV"}) dir_->writeTone(QString::fromLatin1(name), 600, 150);
  // The board's start-up loads the other two windows, hidden.
  board().show();
  // The loaded flags are asked before colorsShapes() and chalkBoard() are called, so the answers
  // tell what showing the board did and not what the accessors do.
  QVERIFY(windows().isLoaded(tk::WindowId::ColorsShapes));
  QVERIFY(windows().isLoaded(tk::WindowId::ChalkBoard));
  QVERIFY(!colorsShapes().isVisible());
  QVERIFY(!chalkBoard().isVisible());
  // The board's way in keeps its own GO pointer.
  const auto go = tk::readCursor(QStringLiteral(":/stored/go.ico"));
  QVERIFY(go);
  QCOMPARE(find<tk::Label>(board(), "colorshapes")->cursor().hotSpot(), go->hotSpot());
  QCOMPARE(find<tk::Label>(board(), "colorshapes")->cursor().pixmap().toImage(), go->pixmap().toImage());
}

// The windows go before the application does, as the goodbye exit unloads them.
void TestNavigation::cleanupTestCase() {
  fixture_.reset();
}

// From the window shown in front, each route: the windows shown afterwards. The routes
// make no sound.
void TestNavigation::routes_data() {
  QTest::addColumn<Shown>("before");
  QTest::addColumn<QString>("route");
  QTest::addColumn<Shown>("after");
  QTest::newRow("GoTo Tikko leaves the ChalkBoard shown")
      << Shown{false, true, true} << "GoTo Tikko" << Shown{true, false, true};
  QTest::newRow("GoTo Tikko leaves the ChalkBoard hidden")
      << Shown{false, true, false} << "GoTo Tikko" << Shown{true, false, false};
  QTest::newRow("GoTo Chalk Board hides the board")
      << Shown{true, true, false} << "GoTo Chalk Board" << Shown{false, false, true};
  QTest::newRow("GoTo Chalk Board alone")
      << Shown{false, true, false} << "GoTo Chalk Board" << Shown{false, false, true};
  QTest::newRow("Colors and Shapes hides the ChalkBoard")
      << Shown{true, false, true} << "Colors and Shapes" << Shown{false, true, false};
  QTest::newRow("Colors and Shapes from the board alone")
      << Shown{true, false, false} << "Colors and Shapes" << Shown{false, true, false};
  QTest::newRow("GoTo Colors and Shapes hides the board")
      << Shown{true, false, true} << "GoTo Colors and Shapes" << Shown{false, true, false};
  QTest::newRow("GoTo Colors and Shapes alone")
      << Shown{false, false, true} << "GoTo Colors and Shapes" << Shown{false, true, false};
}

void TestNavigation::routes() {
  QFETCH(Shown, before);
  QFETCH(QString, route);
  QFETCH(Shown, after);
  show(before);
  // Half a second is pulled and thrown away, so that sound left from an earlier row or from
  // showing the windows does not count against the route measured below.
  TestAudio::pull(AudioEngine::instance().sampleRate() / 2);
  go(route);
  QCOMPARE(board().isVisible(), after.board);
  QCOMPARE(colorsShapes().isVisible(), after.colorsShapes);
  QCOMPARE(chalkBoard().isVisible(), after.chalkBoard);
  // Leaving the ChalkBoard hands its focus to "New" first.
  if (route == QLatin1String("GoTo Colors and Shapes")) QCOMPARE(chalkBoard().focusWidget(), find<tk::Button>(chalkBoard(), "Clear"));
  QCOMPARE(peak(TestAudio::pull(AudioEngine::instance().sampleRate() / 2)), 0.0f);
}

// Nothing is reloaded or reset on the way: the display, the selection and the chalk are as
// they were left, and only the ChalkBoard's drawing is gone (it is painted afresh).
void TestNavigation::visitsKeepEachWindowsState() {
  show({false, true, false});
  ColorsShapesWindow& cs = colorsShapes();
  clickOn(cs, find<tk::Label>(cs, "Red"));
  clickOn(cs, find<tk::Label>(cs, "Star"));
  go(QStringLiteral("GoTo Chalk Board"));
  ChalkBoardWindow& chalk = chalkBoard();
  QVERIFY(QTest::qWaitForWindowExposed(&chalk));
  find<QAction>(chalk, "menbgwhite")->trigger();
  clickOn(chalk, find<tk::Label>(chalk, "Large"));
  clickOn(chalk, find<tk::TextBox>(chalk, "Red"));
  // The stroke starts 5 pixels up and left of the dot and ends on it, so surface pixel (100, 100)
  // lies under the chalk's last position.
  const QPoint dot = chalk.surface()->mapTo(&chalk, QPoint(100, 100));
  QTest::mousePress(chalk.windowHandle(), Qt::LeftButton, {}, dot - QPoint(5, 5));
  QTest::mouseMove(chalk.windowHandle(), dot);
  QTest::mouseRelease(chalk.windowHandle(), Qt::LeftButton, {}, dot);
  // Red sits in the low byte of the windows' colour numbers: the 0x0000FF checked below is this
  // same qRgb(255, 0, 0), and 16777215 is 0xFFFFFF, white.
  QCOMPARE(chalk.surface()->image().pixel(100, 100), qRgb(255, 0, 0));

  // From the ChalkBoard the walk visits Colors and Shapes, the board, Colors and Shapes, the
  // ChalkBoard and Colors and Shapes again, so the checks also run while cs is hidden.
  for (const char* route : {"GoTo Colors and Shapes", "GoTo Tikko", "Colors and Shapes", "GoTo Chalk Board",
                            "GoTo Colors and Shapes"}) {
    go(QString::fromLatin1(route));
    // isHidden() reads the widget's own flag; isVisible() would be false for both widgets whenever
    // their window is hidden.
    QVERIFY(find<tk::Shape>(cs, "Shape1")->isHidden());
    QVERIFY(!find<tk::Image>(cs, "Image1")->isHidden());
    QCOMPARE(find<tk::Image>(cs, "Image1")->pictureSource(), fixture_->dir().file(QStringLiteral("strred.bmp")));
    QCOMPARE(cs.chosenColour(), QStringLiteral("red"));
    QCOMPARE(find<tk::Shape>(cs, "Shape1")->fillColor(), 0x0000FFu);
    QCOMPARE(cs.starFlag(), 2);
    QCOMPARE(chalk.chalkWidth(), 8);
    QCOMPARE(chalk.chalkColour(), 0x0000FF);
    QCOMPARE(chalk.boardColour(), 16777215);
  }
  QVERIFY(cs.isVisible());
  go(QStringLiteral("GoTo Chalk Board"));
  QCOMPARE(chalk.surface()->image().pixel(100, 100), qRgb(255, 255, 255));
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
