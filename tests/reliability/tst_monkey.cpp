// A monkey at the keyboard and mouse: thousands of random clicks, double clicks, drags, key
// presses and menu choices over whichever windows show, with the real bundled assets. The
// program must not crash, show no message but its own, and end only when Goodbye is chosen.
// The seed is printed with every failure; TIKKO_MONKEY_SEED and TIKKO_MONKEY_STEPS replay one.
#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "board/BoardDir.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "help/ReadMeWindow.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Programs.h"
#include "support/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {

// The texts the program may show: its two messages and the About box.
QStringList allowedMessages;

QStringList& problems() {
  static QStringList all;
  return all;
}

// Qt's own complaints that mean a fault of ours; plain warnings are only printed.
QtMessageHandler previousHandler = nullptr;
void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) problems() << QStringLiteral("Qt: ") + text;
  // The offscreen platform says so at every raise and keyboard grab: not worth the output.
  if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) return;
  previousHandler(type, context, text);
}

const std::array<Qt::Key, 18> otherKeys{Qt::Key_Tab,    Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
                                        Qt::Key_Space,  Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                        Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,  Qt::Key_F1,
                                        Qt::Key_F4,     Qt::Key_F10,    Qt::Key_Home,  Qt::Key_PageDown,
                                        Qt::Key_Alt,    Qt::Key_Menu};

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void randomUse();

 private:
  void startProgram();
  QWidget* frontWindow();
  QWidget* someTarget(QWidget* window);
  void step();
  void click(QWidget* target, bool twice);
  void drag(QWidget* target);
  void press(QWidget* window);
  void chooseFromMenu();

  QRandomGenerator random_;
  quint32 seed_ = 0;
  int step_ = 0;
  std::unique_ptr<ProgramDir> dir_;
  bool goodbyeChosen_ = false;
  int endings_ = 0;
  int menuChoices_ = 0;
  QMap<QString, int> visits_;  // steps taken on each window
};

void MonkeyTest::initTestCase() {
  useManualAudio();
  previousHandler = qInstallMessageHandler(watchMessages);
  // No volume program here: pressing the button shows its message, which is allowed.
  platform::setVolumeProgramForTests(QStringLiteral("/nonexistent/volume-program"));
  allowedMessages = {QStringLiteral("The file  'inst.hin'  could not be found"),
                     platform::volumeProgramMissingMessage(), QStringLiteral("Tikko  by the Tikko team")};
  platform::setMessageHook([](const QString& text) {
    if (!allowedMessages.contains(text)) problems() << QStringLiteral("message box: ") + text;
  });
  platform::setEndProcessHook([this] {
    if (!goodbyeChosen_) problems() << QStringLiteral("the program ended without Goodbye");
    ++endings_;
  });
}

void MonkeyTest::startProgram() {
  unloadAllWindows();
  dir_ = std::make_unique<ProgramDir>(ProgramDir::Seed::Assets);
  windows().startUp();
  goodbyeChosen_ = false;
}

// The window in front: the active one when there is one, else any that shows.
QWidget* MonkeyTest::frontWindow() {
  if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) {
    if (random_.bounded(4) != 0) return active;
  }
  QList<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->inherits("QMenu")) shown << w;
  return shown.isEmpty() ? nullptr : shown[random_.bounded(int(shown.size()))];
}

// A control of the window (most clicks of a child land on one), or its whole area.
QWidget* MonkeyTest::someTarget(QWidget* window) {
  QList<QWidget*> children;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible() && !w->inherits("QMenu")) children << w;
  if (children.isEmpty() || random_.bounded(3) == 0) return window;
  return children[random_.bounded(int(children.size()))];
}

void MonkeyTest::click(QWidget* target, bool twice) {
  const QRect r = target->rect();
  const QPoint at(random_.bounded(std::max(1, r.width())), random_.bounded(std::max(1, r.height())));
  const Qt::MouseButton button = random_.bounded(8) == 0 ? Qt::RightButton : Qt::LeftButton;
  // A double click on the Goodbye button is the one way out a person chooses.
  if (twice && button == Qt::LeftButton) {
    if (BoardWindow* board = static_cast<BoardWindow*>(windows().ifLoaded(tk::WindowId::Board)); board && target == find<tk::Label>(board, "Goodbye")) goodbyeChosen_ = true;
  }
  QPointer<QWidget> alive(target);
  QTest::mouseClick(target, button, {}, at);
  if (twice && alive) QTest::mouseDClick(target, button, {}, at);
}

void MonkeyTest::drag(QWidget* target) {
  const QRect r = target->rect();
  QPointer<QWidget> alive(target);
  QPoint at(random_.bounded(std::max(1, r.width())), random_.bounded(std::max(1, r.height())));
  QTest::mousePress(target, Qt::LeftButton, {}, at);
  for (int i = 0; i < 5 && alive; ++i) {
    at += QPoint(random_.bounded(-40, 41), random_.bounded(-40, 41));
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
  }
  if (alive) QTest::mouseRelease(target, Qt::LeftButton, {}, at);
}

void MonkeyTest::press(QWidget* window) {
  QWindow* handle = window->windowHandle();
  if (!handle) return;
  const int kind = random_.bounded(10);
  if (kind < 6) {
    const char c = kind < 3 ? char('a' + random_.bounded(26)) : kind < 5 ? char('0' + random_.bounded(10))
                                                                         : char(' ' + random_.bounded(95));
    QTest::keyClick(handle, c, random_.bounded(5) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
  } else {
    const Qt::Key key = otherKeys[random_.bounded(int(otherKeys.size()))];
    QTest::keyClick(handle, key, random_.bounded(6) == 0 ? Qt::AltModifier : Qt::NoModifier);
  }
}

// Opens one of the board's menus with a click on the menu bar (its open handler runs) and
// clicks one of the items that shows, or closes it again.
void MonkeyTest::chooseFromMenu() {
  BoardWindow* board = static_cast<BoardWindow*>(windows().ifLoaded(tk::WindowId::Board));
  if (!board || !board->isVisible()) return;
  QList<QAction*> tops;
  for (QAction* a : board->menuBar()->actions())
    if (a->isVisible() && a->menu()) tops << a;
  if (tops.isEmpty()) return;
  QAction* top = tops[random_.bounded(int(tops.size()))];
  const QRect place = board->menuBar()->actionGeometry(top);
  if (!place.isValid()) return;
  QTest::mouseClick(board->menuBar(), Qt::LeftButton, {}, place.center());
  QMenu* menu = top->menu();
  if (!menu->isVisible()) return;
  QList<QAction*> items;
  for (QAction* a : menu->actions())
    if (a->isVisible() && !a->isSeparator()) items << a;
  if (items.isEmpty() || random_.bounded(6) == 0) {
    QTest::keyClick(menu, Qt::Key_Escape);
    return;
  }
  ++menuChoices_;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(items[random_.bounded(int(items.size()))]).center());
  if (menu->isVisible()) menu->hide();  // a disabled item leaves it open
}

void MonkeyTest::step() {
  QWidget* window = frontWindow();
  if (!window) return;
  ++visits_[window->objectName()];
  const int kind = random_.bounded(100);
  if (kind < 40) click(someTarget(window), false);
  else if (kind < 48) click(someTarget(window), true);
  else if (kind < 58) drag(someTarget(window));
  else if (kind < 68) {
    const QPoint at(random_.bounded(std::max(1, window->width())), random_.bounded(std::max(1, window->height())));
    QTest::mouseMove(window, at);
  } else if (kind < 90) press(window);
  else chooseFromMenu();
  // The sound goes on between two steps, as it would while the child moves the mouse.
  TestAudio::pull(512);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MonkeyTest::randomUse() {
  seed_ = qEnvironmentVariableIsSet("TIKKO_MONKEY_SEED") ? quint32(qEnvironmentVariableIntValue("TIKKO_MONKEY_SEED"))
                                                         : 20240611u;
  const int steps = qEnvironmentVariableIsSet("TIKKO_MONKEY_STEPS") ? qEnvironmentVariableIntValue("TIKKO_MONKEY_STEPS")
                                                                    : 20000;
  random_.seed(seed_);
  startProgram();
  int ended = 0;
  for (step_ = 0; step_ < steps; ++step_) {
    step();
    const auto context = [&] { return QStringLiteral("seed %1, step %2: ").arg(seed_).arg(step_) + problems().join(u'\n'); };
    QVERIFY2(problems().isEmpty(), qPrintable(context()));
    // No dialog shows but the grown-up's letter recording, which the monkey uses like any
    // window: the program's messages all go through the hook.
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!(w->isVisible() && w->inherits("QDialog") && w->objectName() != u"LetterRecorder"),
               qPrintable(context() + QStringLiteral("a dialog shows")));
    // Only Goodbye takes the board away (there is no other way to close it here); once
    // the program has ended, it is started again.
    QVERIFY2(windows().isLoaded(tk::WindowId::Board) || endings_ > ended,
             qPrintable(context() + QStringLiteral("the board went away")));
    if (endings_ > ended) {
      ended = endings_;
      startProgram();
    }
  }
  QStringList visited;
  for (auto it = visits_.cbegin(); it != visits_.cend(); ++it) visited << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
  qInfo("seed %u: %d steps (%s), %d menu choices, %d Goodbye exits", seed_, steps, qPrintable(visited.join(u", ")),
        menuChoices_, endings_);
  unloadAllWindows();
  windows().unload(tk::WindowId::ReadMe);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
