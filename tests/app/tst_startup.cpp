// Start-up, the title window and closing the board, run as the program runs them.
#include "app/Form1.h"
#include "app/Form4.h"
#include "board/BoardDir.h"
#include "chalkboard/Form3.h"
#include "colors_shapes/Form2.h"
#include "platform/KeyLock.h"
#include "platform/MessageBox.h"

#include <QPointer>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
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
  void titleButtonOnlyAfterLastOpen();
  void boardCoversTheScreen();
  void mouseOverTitleFitsTheWindows();
  void goToTikko();
  void closingTheBoard();
  void titleGoesWhileCovered_data();
  void titleGoesWhileCovered();
  void switchingWindowsLeavesTheTitleAway();

 private:
  Form1& start(bool withSounds = true);

  std::unique_ptr<ProgramDir> dir_;
  QStringList messages_;
};

void StartupTest::initTestCase() {
  useManualAudio();
  platform::setMessageHook([this](const QString& text) { messages_ << text; });
}

void StartupTest::cleanup() {
  unloadAllForms();
  dir_.reset();
  QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
}

Form1& StartupTest::start(bool withSounds) {
  if (withSounds)
    dir_ = std::make_unique<BoardDir>();
  else
    dir_ = std::make_unique<ProgramDir>(ProgramDir::Seed::Empty);
  return tk::Forms::startUp<Form1>();
}

void StartupTest::startUp_data() {
  QTest::addColumn<bool>("withSounds");
  QTest::newRow("every file missing") << false;
  QTest::newRow("every sound present") << true;
}

void StartupTest::startUp() {
  QFETCH(bool, withSounds);
  Form1& board = start(withSounds);
  const QString dir = dir_->path();

  QVERIFY(platform::keyLockSet());
  QVERIFY(board.isVisible());
  auto* title = tk::Forms::ifLoaded<Form4>();
  QVERIFY(title && title->windowState().testFlag(Qt::WindowMaximized));
  QVERIFY(!title->Command1->isHidden());
  QVERIFY(tk::Forms::isLoaded<Form2>() && !tk::Forms::ifLoaded<Form2>()->isVisible());
  QVERIFY(tk::Forms::isLoaded<Form3>() && !tk::Forms::ifLoaded<Form3>()->isVisible());

  QCOMPARE(board.nowDir, dir);
  QCOMPARE(board.CurrentPath->text(), QStringLiteral("Current Program Path is ") + dir);
  QVERIFY(!board.ProgPath->menuAction()->isVisible());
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
  QCOMPARE(board.p1, dir + QStringLiteral("/music1.mid"));

  QVERIFY(board.slot(27)->isHidden());
  QVERIFY(board.Label3->isHidden() && board.Label4->isHidden());
  // Typing works at once.
  QTRY_COMPARE(QApplication::focusWidget(), board.Text1);
}

void StartupTest::titleButtonOnlyAfterLastOpen() {
  QStringList seen;
  EventWatch watch(QEvent::Show, [&](QObject* o) {
    if (o->objectName() == u"Form4") {
      seen << QStringLiteral("title");
      QVERIFY(platform::keyLockSet());
      QVERIFY(!tk::Forms::isLoaded<Form2>() && !tk::Forms::isLoaded<Form3>());
    } else if (o->objectName() == u"Command1") {
      seen << QStringLiteral("button");
      const Form1* board = tk::Forms::ifLoaded<Form1>();
      QVERIFY(board);
      for (int n = 1; n <= 42; ++n) QCOMPARE(board->slot(n)->command(), QStringLiteral("Open"));
      QVERIFY(tk::Forms::isLoaded<Form2>() && tk::Forms::isLoaded<Form3>());
    } else if (o->objectName() == u"Form1") {
      seen << QStringLiteral("board");
    }
  });
  start();
  QCOMPARE(seen, (QStringList{"title", "button", "board"}));
}

// The board asks for a hundred screens, gets the screen and its frame, and centres that:
// its left and top edges lie off the screen by half the frame.
void StartupTest::boardCoversTheScreen() {
  Form1& board = start();
  const QSize screen = tk::screenTwips();
  QVERIFY(board.Width() > screen.width() && board.Height() > screen.height());
  QVERIFY(board.Width() < 2 * screen.width() && board.Height() < 2 * screen.height());
  QCOMPARE(board.Left(), (screen.width() - board.Width()) / 2);
  QCOMPARE(board.Top(), (screen.height() - board.Height()) / 2);
  QVERIFY(board.Left() < 0 && board.Top() < 0);
  // The person cannot resize it.
  QCOMPARE(board.minimumSize(), board.maximumSize());
}

void StartupTest::mouseOverTitleFitsTheWindows() {
  Form1& board = start();
  Form4& title = tk::Forms::get<Form4>();
  board.hide();
  QTRY_VERIFY(onScreen(title));
  moveOver(title.client());
  const QSize screen = tk::screenTwips();
  const Place fitted = placeOf(board);
  // Centred on the title window's size, not its own.
  QCOMPARE(fitted.left, (screen.width() - title.Width()) / 2);
  QCOMPARE(fitted.top, (screen.height() - title.Height()) / 2);
  QCOMPARE(placeOf(tk::Forms::get<Form2>()).left, fitted.left);
  QCOMPARE(placeOf(tk::Forms::get<Form3>()).top, fitted.top);
  for (int i = 0; i < 5; ++i) {
    moveOver(i % 2 ? static_cast<QWidget*>(title.Command1) : title.client());
    QCOMPARE(placeOf(board), fitted);
    QVERIFY(title.Command1->isVisible());
  }
}

void StartupTest::goToTikko() {
  Form1& board = start();
  board.hide();
  QStringList shown;
  EventWatch watch(QEvent::Show, [&](QObject* o) {
    if (o->objectName().startsWith(u"Form")) shown << o->objectName();
  });
  QTest::mouseClick(tk::Forms::get<Form4>().Command1, Qt::LeftButton);
  QCOMPARE(shown, (QStringList{"Form3", "Form2", "Form1"}));
  QTRY_COMPARE(QApplication::activeWindow(), &board);
  // Behind the three, the title stays loaded but lets its native window go.
  QVERIFY(tk::Forms::isLoaded<Form4>());
  QTRY_VERIFY(released(tk::Forms::get<Form4>()));
}

// Closing the board closes its sounds and nothing else; the title window's next use loads
// it afresh, and its start-up runs again.
void StartupTest::closingTheBoard() {
  QPointer<Form1> board = &start();
  QVERIFY(board->slot(1)->isOpen());
  board->close();
  QVERIFY(board);  // deleted later
  for (int n = 1; n <= 42; ++n) QVERIFY2(!board->slot(n)->isOpen(), qPrintable(QString::number(n)));
  QVERIFY(platform::keyLockSet());
  QVERIFY(!tk::Forms::isLoaded<Form1>());
  QVERIFY(tk::Forms::isLoaded<Form2>() && tk::Forms::isLoaded<Form3>());
  Form4& title = tk::Forms::get<Form4>();
  QTRY_VERIFY(onScreen(title));
  QTRY_VERIFY(board.isNull());

  title.Command1->hide();
  moveOver(title.client());
  Form1* again = tk::Forms::ifLoaded<Form1>();
  QVERIFY(again);
  QVERIFY(!again->isVisible());
  QVERIFY(again->slot(42)->isOpen());
  QCOMPARE(again->CurrentPath->text(), QStringLiteral("Current Program Path is ") + dir_->path());
  QVERIFY(title.Command1->isVisible());
  QTest::mouseClick(title.Command1, Qt::LeftButton);
  QVERIFY(again->isVisible());
}

void StartupTest::titleGoesWhileCovered_data() {
  QTest::addColumn<Uncover>("way");
  QTest::newRow("board hidden") << Uncover::HideBoard;
  QTest::newRow("board closed") << Uncover::CloseBoard;
  QTest::newRow("Colors and Shapes closed") << Uncover::CloseColorsAndShapes;
  QTest::newRow("ChalkBoard closed") << Uncover::CloseChalkBoard;
}

// While an activity window is on the screen the title window has no native window and is not
// painted; once none is, it is back, maximised, painted, with its button.
void StartupTest::titleGoesWhileCovered() {
  QFETCH(Uncover, way);
  int titlePaints = 0;  // the board comes up before the title's first paint, which never comes
  EventWatch watch(QEvent::Paint, [&](QObject* o) {
    titlePaints += static_cast<QWidget*>(o)->window()->objectName() == u"Form4";
  });
  Form1& board = start();
  Form4& title = tk::Forms::get<Form4>();
  QTRY_VERIFY(onScreen(board));
  QTRY_VERIFY(released(title));
  QCOMPARE(titlePaints, 0);
  switch (way) {
    case Uncover::HideBoard:
      board.hide();
      break;
    case Uncover::CloseBoard:
      board.close();
      break;
    case Uncover::CloseColorsAndShapes:
      board.colorshapes_Click();
      QTRY_VERIFY(onScreen(tk::Forms::get<Form2>()));
      runQueued();
      QVERIFY(released(title));
      tk::Forms::get<Form2>().close();
      break;
    case Uncover::CloseChalkBoard:
      board.colorshapes_Click();
      tk::Forms::get<Form2>().Label4_Click();
      QTRY_VERIFY(onScreen(tk::Forms::get<Form3>()));
      runQueued();
      QVERIFY(released(title));
      tk::Forms::get<Form3>().close();
      break;
  }
  QTRY_VERIFY(onScreen(title));
  QTRY_VERIFY(titlePaints > 0);
  QVERIFY(title.windowState().testFlag(Qt::WindowMaximized));
  QVERIFY(title.windowHandle()->windowStates().testFlag(Qt::WindowMaximized));  // asked of the window system
  QVERIFY(title.Command1->isVisible());
}

// Each switch hides one window and shows another: the title never comes back in between.
void StartupTest::switchingWindowsLeavesTheTitleAway() {
  Form1& board = start();
  Form4& title = tk::Forms::get<Form4>();
  QTRY_VERIFY(released(title));
  int titleShown = 0;
  EventWatch watch(QEvent::Show, [&](QObject* o) { titleShown += o == &title; });
  Form2& colorsShapes = tk::Forms::get<Form2>();
  Form3& chalkBoard = tk::Forms::get<Form3>();
  const std::pair<std::function<void()>, QWidget*> switches[] = {
      {[&] { board.colorshapes_Click(); }, &colorsShapes},
      {[&] { colorsShapes.Label4_Click(); }, &chalkBoard},
      {[&] { chalkBoard.Command1_Click(); }, &colorsShapes},
      {[&] { colorsShapes.Label1_Click(); }, &board},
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
