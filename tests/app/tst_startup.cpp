// Start-up, the title window and closing the board, run as the program runs them.
#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "board/BoardDir.h"
#include "board/SoundSlots.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "platform/KeyLock.h"
#include "toolkit/MediaControl.h"
#include "platform/MessageBox.h"
#include "support/Windows.h"
#include "media/ThreadWatch.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Calls `seen` for every event of the given type that reaches an object of that name.
class EventWatch : public QObject {
 public:
  EventWatch(QEvent::Type type, std::function<void(QObject*)> seen) : type_(type), seen_(std::move(seen)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == type_ && o->isWidgetType()) seen_(o);
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void(QObject*)> seen_;
};

struct Place {
  int left, top, width, height;
  bool operator==(const Place&) const = default;
};

Place placeOf(const tk::Form& form) { return {form.Left(), form.Top(), form.Width(), form.Height()}; }

// The window is on the screen, so that a person could see and use it.
bool onScreen(const QWidget& window) {
  return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
}

// A window of the program has given back its native window, and so its back buffer.
bool released(const QWidget& window) { return !window.isVisible() && !window.windowHandle(); }

// Runs what the event loop has queued: what follows a show or a hide is decided there.
void runQueued() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Ways for the last activity window on the screen to go.
enum class Uncover { HideBoard, CloseBoard, CloseColorsAndShapes, CloseChalkBoard };

// A real movement over the widget: Qt drops a move to where the pointer already is.
void moveOver(QWidget* widget) {
  for (const QPoint p : {widget->rect().topLeft() + QPoint(2, 2), widget->rect().center()})
    QTest::mouseMove(widget->window()->windowHandle(), widget->mapTo(widget->window(), p));
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();

  void startUp_data();
  void startUp();
  void restingBoardNeverWakes_data();
  void restingBoardNeverWakes();
  void titleButtonOnlyAfterLastOpen();
  void boardCoversTheScreen();
  void mouseOverTitleFitsTheWindows();
  void goToTikko();
  void closingTheBoard();
  void titleGoesWhileCovered_data();
  void titleGoesWhileCovered();
  void switchingWindowsLeavesTheTitleAway();

 private:
  BoardWindow& start(bool withSounds = true);

  std::optional<WindowFixture> fixture_;
};

void StartupTest::initTestCase() { useManualAudio(); }

void StartupTest::cleanup() {
  if (!fixture_) return;
  const QStringList messages = fixture_->messages();
  fixture_.reset();
  QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
}

BoardWindow& StartupTest::start(bool withSounds) {
  if (withSounds)
    fixture_.emplace(std::make_unique<BoardDir>());
  else
    fixture_.emplace(ProgramDir::Seed::Empty);
  return fixture_->startUp();
}

void StartupTest::startUp_data() {
  QTest::addColumn<bool>("withSounds");
  QTest::newRow("every file missing") << false;
  QTest::newRow("every sound present") << true;
}

void StartupTest::startUp() {
  QFETCH(bool, withSounds);
  BoardWindow& board = start(withSounds);
  const QString dir = fixture_->dir().path();

  QVERIFY(platform::keyLockSet());
  QVERIFY(board.isVisible());
  auto* title = static_cast<TitleWindow*>(windows().ifLoaded(tk::WindowId::Title));
  QVERIFY(title && title->windowState().testFlag(Qt::WindowMaximized));
  QVERIFY(!find<tk::Button>(title, "Command1")->isHidden());
  QVERIFY(windows().isLoaded(tk::WindowId::ColorsShapes) && !static_cast<ColorsShapesWindow*>(windows().ifLoaded(tk::WindowId::ColorsShapes))->isVisible());
  QVERIFY(windows().isLoaded(tk::WindowId::ChalkBoard) && !static_cast<ChalkBoardWindow*>(windows().ifLoaded(tk::WindowId::ChalkBoard))->isVisible());

  QCOMPARE(board.programDir(), dir);
  QCOMPARE(find<QAction>(board, "CurrentPath")->text(), QStringLiteral("Current Program Path is ") + dir);
  QVERIFY(!find<QMenu>(board, "ProgPath")->menuAction()->isVisible());
  for (int n = 1; n <= 42; ++n) {
    const MediaControl* slot = board.slot(n);
    QCOMPARE(slot->objectName(), QStringLiteral("MMControl%1").arg(n));
    QCOMPARE(slot->focusPolicy() & Qt::TabFocus, 0);
    if (n == 41) continue;
    QCOMPARE(slot->deviceType(), QStringLiteral("WaveAudio"));
    QCOMPARE(slot->fileName(), dir + slotFile(n));
    QCOMPARE(slot->isOpen(), withSounds);
  }
  // The music's slot opens as a sequencer with no file; the first tune is named.
  QCOMPARE(board.slot(41)->deviceType(), QStringLiteral("Sequencer"));
  QCOMPARE(board.slot(41)->fileName(), QString());
  QVERIFY(board.slot(41)->isOpen());
  // The tune chosen at start-up is the first.
  emit find<tk::Label>(board, "Startmusic")->Click();
  QCOMPARE(board.slot(musicSlot)->fileName(), dir + QStringLiteral("/music1.mid"));

  QVERIFY(board.slot(27)->isHidden());
  QVERIFY(find<tk::Label>(board, "Label3")->isHidden() && find<tk::Label>(board, "Label4")->isHidden());
  // Typing works at once.
  QTRY_COMPARE(QApplication::focusWidget(), find<tk::TextBox>(board, "Text1"));
}

// Started and left alone, the board has nothing to do: the interface thread sleeps until
// something happens (no caret blinking in the keystroke box, no device status ticking). A
// tune started and stopped leaves nothing awake either, whichever window is then in front.
void StartupTest::restingBoardNeverWakes_data() {
  QTest::addColumn<bool>("tuneStopped");
  QTest::addColumn<bool>("chalkBoard");
  QTest::newRow("no tune yet") << false << false;
  QTest::newRow("a tune stopped") << true << false;
  QTest::newRow("a tune stopped, then the ChalkBoard") << true << true;
}

void StartupTest::restingBoardNeverWakes() {
  QFETCH(bool, tuneStopped);
  QFETCH(bool, chalkBoard);
  BoardWindow& board = start(true);
  QTRY_COMPARE(QApplication::focusWidget(), find<tk::TextBox>(board, "Text1"));
  if (tuneStopped) {
    writeTune(fixture_->dir(), "music1.mid", 8);
    emit find<tk::Label>(board, "Label7")->Click();
    listen(300);
    QVERIFY(board.slot(musicSlot)->isPlaying());
    emit find<tk::Label>(board, "Stopmusic")->Click();
    listen(100);
    // The repeat check still looks for a while after the stop, then the device rests.
    const auto* status = board.slot(musicSlot)->findChild<QTimer*>(QStringLiteral("StatusTimer"));
    QVERIFY(status && status->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!status->isActive(), 5000);
  }
  if (chalkBoard) {
    board.hide();
    windows().chalkBoard().show();
    QTRY_VERIFY(onScreen(windows().chalkBoard()));
  }
  QTest::qWait(200);  // what the start-up left queued
  const long woken = interfaceThreadSleepsAtRest(3000);
  QVERIFY(woken >= 0);
  QVERIFY2(woken <= 2, qPrintable(QString::number(woken)));  // the timer that ends the wait
}

void StartupTest::titleButtonOnlyAfterLastOpen() {
  QStringList seen;
  EventWatch watch(QEvent::Show, [&](QObject* o) {
    if (o->objectName() == u"Form4") {
      seen << QStringLiteral("title");
      QVERIFY(platform::keyLockSet());
      QVERIFY(!windows().isLoaded(tk::WindowId::ColorsShapes) && !windows().isLoaded(tk::WindowId::ChalkBoard));
    } else if (o->objectName() == u"Command1") {
      seen << QStringLiteral("button");
      const BoardWindow* board = static_cast<BoardWindow*>(windows().ifLoaded(tk::WindowId::Board));
      QVERIFY(board);
      for (int n = 1; n <= 42; ++n) QCOMPARE(board->slot(n)->command(), QStringLiteral("Open"));
      QVERIFY(windows().isLoaded(tk::WindowId::ColorsShapes) && windows().isLoaded(tk::WindowId::ChalkBoard));
    } else if (o->objectName() == u"Form1") {
      seen << QStringLiteral("board");
    }
  });
  start();
  QCOMPARE(seen, (QStringList{"title", "button", "board"}));
}

// The board asks for a hundred screens and, full screen, gets exactly the screen.
void StartupTest::boardCoversTheScreen() {
  BoardWindow& board = start();
  QCOMPARE(placeOf(board), (Place{0, 0, tk::screenTwips().width(), tk::screenTwips().height()}));
  QCOMPARE(board.frameGeometry(), board.screen()->geometry());
  // The person cannot resize it.
  QCOMPARE(board.minimumSize(), board.maximumSize());
}

void StartupTest::mouseOverTitleFitsTheWindows() {
  BoardWindow& board = start();
  TitleWindow& title = windows().title();
  board.hide();
  QTRY_VERIFY(onScreen(title));
  moveOver(title.client());
  const QSize screen = tk::screenTwips();
  const Place fitted = placeOf(board);
  // Centred on the title window's size, not its own.
  QCOMPARE(fitted.left, (screen.width() - title.Width()) / 2);
  QCOMPARE(fitted.top, (screen.height() - title.Height()) / 2);
  QCOMPARE(placeOf(windows().colorsShapes()).left, fitted.left);
  QCOMPARE(placeOf(windows().chalkBoard()).top, fitted.top);
  for (int i = 0; i < 5; ++i) {
    moveOver(i % 2 ? static_cast<QWidget*>(find<tk::Button>(title, "Command1")) : title.client());
    QCOMPARE(placeOf(board), fitted);
    QVERIFY(find<tk::Button>(title, "Command1")->isVisible());
  }
}

void StartupTest::goToTikko() {
  BoardWindow& board = start();
  board.hide();
  QStringList shown;
  EventWatch watch(QEvent::Show, [&](QObject* o) {
    if (o->objectName().startsWith(u"Form")) shown << o->objectName();
  });
  QTest::mouseClick(find<tk::Button>(windows().title(), "Command1"), Qt::LeftButton);
  QCOMPARE(shown, (QStringList{"Form3", "Form2", "Form1"}));
  QTRY_COMPARE(QApplication::activeWindow(), &board);
  // Behind the three, the title stays loaded but lets its native window go.
  QVERIFY(windows().isLoaded(tk::WindowId::Title));
  QTRY_VERIFY(released(windows().title()));
}

// Closing the board closes its sounds and nothing else; the title window's next use loads
// it afresh, and its start-up runs again.
void StartupTest::closingTheBoard() {
  QPointer<BoardWindow> board = &start();
  QVERIFY(board->slot(1)->isOpen());
  board->unload();
  QVERIFY(board);  // deleted later
  for (int n = 1; n <= 42; ++n) QVERIFY2(!board->slot(n)->isOpen(), qPrintable(QString::number(n)));
  QVERIFY(platform::keyLockSet());
  QVERIFY(!windows().isLoaded(tk::WindowId::Board));
  QVERIFY(windows().isLoaded(tk::WindowId::ColorsShapes) && windows().isLoaded(tk::WindowId::ChalkBoard));
  TitleWindow& title = windows().title();
  QTRY_VERIFY(onScreen(title));
  QTRY_VERIFY(board.isNull());

  find<tk::Button>(title, "Command1")->hide();
  moveOver(title.client());
  BoardWindow* again = static_cast<BoardWindow*>(windows().ifLoaded(tk::WindowId::Board));
  QVERIFY(again);
  QVERIFY(!again->isVisible());
  QVERIFY(again->slot(42)->isOpen());
  QCOMPARE(find<QAction>(again, "CurrentPath")->text(), QStringLiteral("Current Program Path is ") + fixture_->dir().path());
  QVERIFY(find<tk::Button>(title, "Command1")->isVisible());
  QTest::mouseClick(find<tk::Button>(title, "Command1"), Qt::LeftButton);
  QVERIFY(again->isVisible());
}

void StartupTest::titleGoesWhileCovered_data() {
  QTest::addColumn<Uncover>("way");
  QTest::newRow("board hidden") << Uncover::HideBoard;
  QTest::newRow("board closed") << Uncover::CloseBoard;
  QTest::newRow("Colors and Shapes closed") << Uncover::CloseColorsAndShapes;
  QTest::newRow("ChalkBoard closed") << Uncover::CloseChalkBoard;
}

// At start-up the title is the first window painted, before the board; while an activity
// window is on the screen the title window has no native window and no bitmap, and is not
// painted; once none is, it is back, maximised, painted, with its bitmap and its button.
void StartupTest::titleGoesWhileCovered() {
  QFETCH(Uncover, way);
  int titlePaints = 0;
  QStringList firstPainted;
  EventWatch watch(QEvent::Paint, [&](QObject* o) {
    const QString window = static_cast<QWidget*>(o)->window()->objectName();
    titlePaints += window == u"Form4";
    if (!firstPainted.contains(window)) firstPainted << window;
  });
  BoardWindow& board = start();
  TitleWindow& title = windows().title();
  QTRY_VERIFY(onScreen(board));
  QTRY_VERIFY(released(title));
  QVERIFY(find<tk::Image>(title, "picture")->picture().isNull());
  QTRY_VERIFY(firstPainted.contains(u"Form1"));
  QCOMPARE(firstPainted.first(), QStringLiteral("Form4"));
  titlePaints = 0;
  switch (way) {
    case Uncover::HideBoard:
      board.hide();
      break;
    case Uncover::CloseBoard:
      board.unload();
      break;
    case Uncover::CloseColorsAndShapes:
      emit find<tk::Label>(board, "colorshapes")->Click();
      QTRY_VERIFY(onScreen(windows().colorsShapes()));
      runQueued();
      QVERIFY(released(title));
      // The hidden board gives back its native window too, and stays loaded as it was.
      QVERIFY(released(board));
      QVERIFY(windows().isLoaded(tk::WindowId::Board) && board.slot(1)->isOpen());
      windows().colorsShapes().unload();
      break;
    case Uncover::CloseChalkBoard:
      emit find<tk::Label>(board, "colorshapes")->Click();
      emit find<tk::Label>(windows().colorsShapes(), "Label4")->Click();
      QTRY_VERIFY(onScreen(windows().chalkBoard()));
      runQueued();
      QVERIFY(released(title));
      windows().chalkBoard().unload();
      break;
  }
  QTRY_VERIFY(onScreen(title));
  QTRY_VERIFY(titlePaints > 0);
  QCOMPARE(find<tk::Image>(title, "picture")->picture().size(), QSize(500, 400));
  QVERIFY(title.windowState().testFlag(Qt::WindowMaximized));
  QVERIFY(title.windowHandle()->windowStates().testFlag(Qt::WindowMaximized));  // asked of the window system
  QVERIFY(find<tk::Button>(title, "Command1")->isVisible());
}

// Each switch hides one window and shows another: the title never comes back in between.
void StartupTest::switchingWindowsLeavesTheTitleAway() {
  BoardWindow& board = start();
  TitleWindow& title = windows().title();
  QTRY_VERIFY(released(title));
  int titleShown = 0;
  EventWatch watch(QEvent::Show, [&](QObject* o) { titleShown += o == &title; });
  ColorsShapesWindow& colorsShapes = windows().colorsShapes();
  ChalkBoardWindow& chalkBoard = windows().chalkBoard();
  const std::pair<std::function<void()>, QWidget*> switches[] = {
      {[&] { emit find<tk::Label>(board, "colorshapes")->Click(); }, &colorsShapes},
      {[&] { emit find<tk::Label>(colorsShapes, "Label4")->Click(); }, &chalkBoard},
      {[&] { emit find<tk::Button>(chalkBoard, "Command1")->Click(); }, &colorsShapes},
      {[&] { emit find<tk::Label>(colorsShapes, "Label1")->Click(); }, &board},
  };
  for (const auto& [go, to] : switches) {
    go();
    QTRY_VERIFY(onScreen(*to));
    runQueued();
    QVERIFY(released(title));
  }
  QCOMPARE(titleShown, 0);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
