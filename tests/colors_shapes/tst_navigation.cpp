// Moving between the board, the Colors and Shapes window and the ChalkBoard: which windows
// show afterwards, and that each keeps its state from one visit to the next.
#include "app/Form1.h"
#include "app/Form4.h"
#include "chalkboard/Form3.h"
#include "colors_shapes/Form2.h"
#include "media/AudioEngine.h"
#include "media/TestAudio.h"
#include "support/Heard.h"
#include "support/PictureFiles.h"
#include "support/ProgramDir.h"
#include "toolkit/Pictures.h"

#include <QTest>
#include <memory>

namespace {

void clickOn(tk::Form& form, QWidget* w) {
  QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, w->mapTo(&form, w->rect().center()));
}

struct Shown {
  bool board, colorsShapes, chalkBoard;
};

}  // namespace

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
  Form1& board() { return tk::Forms::get<Form1>(); }
  Form2& colorsShapes() { return tk::Forms::get<Form2>(); }
  Form3& chalkBoard() { return tk::Forms::get<Form3>(); }
  void show(const Shown& s) {
    board().setVisible(s.board);
    colorsShapes().setVisible(s.colorsShapes);
    chalkBoard().setVisible(s.chalkBoard);
    for (tk::Form* f : {static_cast<tk::Form*>(&board()), static_cast<tk::Form*>(&colorsShapes()),
                        static_cast<tk::Form*>(&chalkBoard())})
      if (f->isVisible()) QVERIFY(QTest::qWaitForWindowExposed(f));
  }
  void go(const QString& route) {
    if (route == QLatin1String("GoTo Tikko")) clickOn(colorsShapes(), colorsShapes().Label1);
    if (route == QLatin1String("GoTo Chalk Board")) clickOn(colorsShapes(), colorsShapes().Label4);
    if (route == QLatin1String("Colors and Shapes")) clickOn(board(), board().colorshapes);
    if (route == QLatin1String("GoTo Colors and Shapes")) clickOn(chalkBoard(), chalkBoard().Command1);
  }

  std::unique_ptr<ProgramDir> dir_;
};

void TestNavigation::initTestCase() {
  TestAudio::useManualOutput();
  dir_ = std::make_unique<ProgramDir>(ProgramDir::Seed::Empty);
  for (const char* name : {"trired.bmp", "strred.bmp", "diared.bmp"})
    solidImage(QSize(90, 80), Qt::red).save(dir_->file(QString::fromLatin1(name)), "BMP");
  for (const char* name : {"ding.WAV", "hono2.WAV", "hono3.WAV"}) dir_->writeTone(QString::fromLatin1(name), 600, 150);
  // The board's start-up loads the other two windows, hidden.
  board().show();
  QVERIFY(tk::Forms::isLoaded<Form2>());
  QVERIFY(tk::Forms::isLoaded<Form3>());
  QVERIFY(!colorsShapes().isVisible());
  QVERIFY(!chalkBoard().isVisible());
  // The board's way in keeps its own GO pointer.
  const auto go = tk::readCursor(QStringLiteral(":/stored/go.ico"));
  QVERIFY(go);
  QCOMPARE(board().colorshapes->cursor().hotSpot(), go->hotSpot());
  QCOMPARE(board().colorshapes->cursor().pixmap().toImage(), go->pixmap().toImage());
}

// The windows go before the application does, as the goodbye exit unloads them.
void TestNavigation::cleanupTestCase() {
  tk::Forms::unload<Form2>();
  tk::Forms::unload<Form3>();
  tk::Forms::unload<Form4>();
  tk::Forms::unload<Form1>();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dir_.reset();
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
  TestAudio::pull(AudioEngine::instance().sampleRate() / 2);
  go(route);
  QCOMPARE(board().isVisible(), after.board);
  QCOMPARE(colorsShapes().isVisible(), after.colorsShapes);
  QCOMPARE(chalkBoard().isVisible(), after.chalkBoard);
  // Leaving the ChalkBoard hands its focus to "New" first.
  if (route == QLatin1String("GoTo Colors and Shapes")) QCOMPARE(chalkBoard().focusWidget(), chalkBoard().Clear);
  QCOMPARE(peak(TestAudio::pull(AudioEngine::instance().sampleRate() / 2)), 0.0f);
}

// Nothing is reloaded or reset on the way: the display, the selection and the chalk are as
// they were left, and only the ChalkBoard's drawing is gone (it is painted afresh).
void TestNavigation::visitsKeepEachWindowsState() {
  show({false, true, false});
  Form2& cs = colorsShapes();
  clickOn(cs, cs.Red);
  clickOn(cs, cs.Star);
  go(QStringLiteral("GoTo Chalk Board"));
  Form3& chalk = chalkBoard();
  QVERIFY(QTest::qWaitForWindowExposed(&chalk));
  chalk.menbgwhite->trigger();
  clickOn(chalk, chalk.Large);
  clickOn(chalk, chalk.Red);
  const QPoint dot = chalk.board()->mapTo(&chalk, QPoint(100, 100));
  QTest::mousePress(chalk.windowHandle(), Qt::LeftButton, {}, dot - QPoint(5, 5));
  QTest::mouseMove(chalk.windowHandle(), dot);
  QTest::mouseRelease(chalk.windowHandle(), Qt::LeftButton, {}, dot);
  QCOMPARE(chalk.board()->image().pixel(100, 100), qRgb(255, 0, 0));

  for (const char* route : {"GoTo Colors and Shapes", "GoTo Tikko", "Colors and Shapes", "GoTo Chalk Board",
                            "GoTo Colors and Shapes"}) {
    go(QString::fromLatin1(route));
    QVERIFY(cs.Shape1->isHidden());
    QVERIFY(!cs.Image1->isHidden());
    QCOMPARE(cs.Image1->pictureSource(), dir_->file(QStringLiteral("strred.bmp")));
    QCOMPARE(cs.cc, QStringLiteral("red"));
    QCOMPARE(cs.Shape1->fillColor(), 0x0000FFu);
    QCOMPARE(cs.str, 2);
    QCOMPARE(chalk.brush, 8);
    QCOMPARE(chalk.colorc, 0x0000FF);
    QCOMPARE(chalk.colorbg, 16777215);
  }
  QVERIFY(cs.isVisible());
  go(QStringLiteral("GoTo Chalk Board"));
  QCOMPARE(chalk.board()->image().pixel(100, 100), qRgb(255, 255, 255));
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
