// The key lock and the task bar on a real X server: run under xvfb-run (see CMakeLists.txt).
// Whether the keyboard and the pointer are grabbed is asked as another program would: a second
// X client tries to grab them. Keys are typed and clicks made with xdotool, as a person does.
#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "board/BoardDir.h"
#include "media/ThreadWatch.h"
#include "platform/KeyLock.h"
#include "platform/Programs.h"
#include "support/Windows.h"

#include <xcb/xcb.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What this program holds, asked as another client would: it tries to grab the keyboard and
// the pointer, and lets go at once of what it gets.
enum class Held { nothing, keyboardOnly, pointerOnly, both };

Held heldByUs() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    qFatal("no X server to probe");
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_grab_keyboard_reply_t* keyboard = xcb_grab_keyboard_reply(
      c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
  xcb_grab_pointer_reply_t* pointer = xcb_grab_pointer_reply(
      c, xcb_grab_pointer(c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                          XCB_CURRENT_TIME), nullptr);
  const bool keyboardFree = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
  const bool pointerFree = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(keyboard);
  std::free(pointer);
  if (keyboardFree) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  if (pointerFree) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  if (keyboardFree && pointerFree) return Held::nothing;
  if (keyboardFree) return Held::pointerOnly;
  if (pointerFree) return Held::keyboardOnly;
  return Held::both;
}

bool lockHeld() { return heldByUs() == Held::both; }
bool lockFree() { return heldByUs() == Held::nothing; }

// Where the X server has the window's top-left corner on the screen.
QPoint placeOnServer(WId window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, xcb_window_t(window), root, 0, 0), nullptr);
  const QPoint place = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
  std::free(reply);
  return place;
}

// Everything this program has asked of the X server has been done, and what it answered
// has been handled.
void settle() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11->connection();
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void typeKey(const char* key) {
  QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}), 0);
}

// The child of processEndReleasesTheGrab: holds the lock until it is killed.
int holdTheLock(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(200, 200);
  window.show();
  platform::setKeyLock(true, &window);
  QTimer ready;
  QObject::connect(&ready, &QTimer::timeout, [&] {
    if (lockHeld()) {
      ready.stop();
      std::fputs("locked\n", stdout);
      std::fflush(stdout);
    }
  });
  ready.start(20);
  return QApplication::exec();
}

// The volume program's stand-in: a window with a text box that writes what it gets to the
// file named in TIKKO_STAND_IN_TYPED.
int volumeStandIn(int argc, char** argv) {
  QApplication app(argc, argv);
  QLineEdit box;
  box.setWindowTitle(QStringLiteral("volume stand-in"));
  box.resize(300, 60);
  QObject::connect(&box, &QLineEdit::textChanged, [](const QString& text) {
    QFile typed(qEnvironmentVariable("TIKKO_STAND_IN_TYPED"));
    if (typed.open(QIODevice::WriteOnly)) typed.write(text.toUtf8());
  });
  box.show();
  box.activateWindow();
  return QApplication::exec();
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class PlatformX11Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();

  void startUpTakesTheGrab();
  void keysStillReachTheBox();
  void clicksStillReachOurWindow();
  void popupMenuGivesTheGrabBack();
  void closingTheBoardKeepsTheLock();
  void clearingTheLockReleases();
  void processEndReleasesTheGrab();
  void windowsStayOffTheTaskBar();
  void restingBoardNeverWakes();
  void volumeProgramGetsTheKeys();
  void xwaylandIsAskedToLetTheGrabThrough();

 private:
  BoardWindow& startBoard();
  std::optional<WindowFixture> fixture_;
};

void PlatformX11Test::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  useManualAudio();
  QVERIFY(lockFree());
}

void PlatformX11Test::cleanup() {
  fixture_.reset();
  platform::setKeyLock(false);
  settle();
}

BoardWindow& PlatformX11Test::startBoard() {
  fixture_.emplace(std::make_unique<BoardDir>());
  BoardWindow& board = fixture_->startUp();
  [&] {
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // The start ends as the title window, shown while the board drew its first frame, goes.
    // Until then the window manager may have the focus on the title, where a key is lost.
    QTRY_VERIFY_WITH_TIMEOUT(!windows().title().isVisible(), 10000);
  }();
  return board;
}

// The lock is set before any window of ours is on the screen; the grab follows as soon as
// one is.
void PlatformX11Test::startUpTakesTheGrab() {
  startBoard();
  QVERIFY(platform::keyLockSet());
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
}

void PlatformX11Test::keysStillReachTheBox() {
  BoardWindow& board = startBoard();
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
  QTRY_VERIFY_WITH_TIMEOUT(board.isActiveWindow(), 10000);
  typeKey("b");
  QTRY_COMPARE_WITH_TIMEOUT(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("B b"), 10000);
  typeKey("7");
  QTRY_COMPARE_WITH_TIMEOUT(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("7"), 10000);
  QCOMPARE(find<tk::TextBox>(board, "Text1")->text(), QString());
}

// The pointer is held with the keyboard, and a click on a window of ours still arrives there.
// A window manager may move the window once it is shown (kwin centres it): the click waits
// until Qt knows the window's place on the X server and the pointer over the button.
void PlatformX11Test::clicksStillReachOurWindow() {
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("press"), &window);
  button->setGeometry(50, 50, 100, 40);
  window.resize(200, 200);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.activateWindow();
  QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), 10000);
  QTRY_COMPARE_WITH_TIMEOUT(window.geometry().topLeft(), placeOnServer(window.winId()), 10000);
  platform::setKeyLock(true, &window);
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
  QSignalSpy clicked(button, &QPushButton::clicked);
  QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QStringLiteral("--window"),
                              QString::number(window.winId()), QStringLiteral("100"), QStringLiteral("70")}),
           0);
  QTRY_VERIFY_WITH_TIMEOUT(button->underMouse(), 10000);
  QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}), 0);
  QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 10000);
}

// Qt grabs the keyboard for a popup menu and lets go as it closes, which ends our grab too.
void PlatformX11Test::popupMenuGivesTheGrabBack() {
  BoardWindow& board = startBoard();
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
  QTRY_VERIFY_WITH_TIMEOUT(board.isActiveWindow(), 10000);
  find<QMenu>(board, "Helpmenu")->popup(board.mapToGlobal(QPoint(40, 40)));
  QTRY_VERIFY_WITH_TIMEOUT(find<QMenu>(board, "Helpmenu")->isVisible(), 10000);
  find<QMenu>(board, "Helpmenu")->hide();
  settle();
  QVERIFY(lockHeld());
  QTRY_VERIFY_WITH_TIMEOUT(board.isActiveWindow(), 10000);
  typeKey("c");
  QTRY_COMPARE_WITH_TIMEOUT(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("C c"), 10000);
}

// The board's window goes, the title window comes back: the grab moves to it.
void PlatformX11Test::closingTheBoardKeepsTheLock() {
  BoardWindow& board = startBoard();
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
  board.unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  settle();
  QVERIFY(platform::keyLockSet());
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
}

void PlatformX11Test::clearingTheLockReleases() {
  BoardWindow& board = startBoard();
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
  platform::setKeyLock(false);
  QVERIFY(!platform::keyLockSet());
  QVERIFY(lockFree());
  platform::setKeyLock(true, &board);
  QVERIFY(lockHeld());
}

// However the process ends, the X server ends its grab.
void PlatformX11Test::processEndReleasesTheGrab() {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-the-lock")});
  QVERIFY(child.waitForStarted());
  QByteArray said;
  QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("locked"), 20000);
  QVERIFY(lockHeld());
  child.kill();
  QVERIFY(child.waitForFinished());
  QTRY_VERIFY_WITH_TIMEOUT(lockFree(), 10000);
}

// The states the window manager reads from a window of ours, as another client reads them.
static QStringList windowStates(const QWidget& window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const auto atom = [c](const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
  };
  QStringList names;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, xcb_window_t(window.winId()), atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
  if (reply && reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
      xcb_get_atom_name_reply_t* name = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
      if (name)
        names << QString::fromLatin1(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name));
      std::free(name);
    }
  }
  std::free(reply);
  xcb_disconnect(c);
  return names;
}

// The board and the title window have no button on the task bar, also once the title window
// is back, maximised in a new native window, and the board has been hidden and shown again.
// Kept full screen and in front, the board at rest waits for the window manager's reports:
// once the looks after its start are over, the interface thread sleeps through.
void PlatformX11Test::restingBoardNeverWakes() {
  startBoard();
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
  QTest::qWait(3000);  // the keeper looks again for two seconds after the last change
  const long woken = interfaceThreadSleepsAtRest(2000);
  QVERIFY(woken >= 0);
  QVERIFY2(woken <= 2, qPrintable(QString::number(woken)));  // the timer that ends the wait
}

void PlatformX11Test::windowsStayOffTheTaskBar() {
  BoardWindow& board = startBoard();
  TitleWindow& title = windows().title();
  QTRY_VERIFY_WITH_TIMEOUT(windowStates(board).contains(u"_NET_WM_STATE_SKIP_TASKBAR"), 10000);
  QTRY_VERIFY_WITH_TIMEOUT(!title.windowHandle(), 10000);  // let go behind the board
  board.hide();
  QTRY_VERIFY_WITH_TIMEOUT(title.windowHandle() && title.windowHandle()->isExposed(), 10000);
  QTRY_VERIFY_WITH_TIMEOUT(windowStates(title).contains(u"_NET_WM_STATE_SKIP_TASKBAR"), 10000);
  board.show();
  QVERIFY(QTest::qWaitForWindowExposed(&board));
  settle();
  QTRY_VERIFY_WITH_TIMEOUT(windowStates(board).contains(u"_NET_WM_STATE_SKIP_TASKBAR"), 10000);
}

// The grown-up's volume program, started by the board, takes what is typed while it is the
// active window, and the board hears none of it; the board has the keys back once it goes.
// Which window is active is the window manager's to say: without one there is nothing to try.
void PlatformX11Test::volumeProgramGetsTheKeys() {
  const QStringList askWindowManager{QStringLiteral("-c"),
                                     QStringLiteral("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'")};
  if (QProcess::execute(QStringLiteral("sh"), askWindowManager) != 0)
    QSKIP("no window manager: nothing names the active window");
  BoardWindow& board = startBoard();
  QTRY_VERIFY_WITH_TIMEOUT(board.isActiveWindow(), 10000);
  QTemporaryDir scratch;
  const QString typed = scratch.filePath(QStringLiteral("typed"));
  const QString program = scratch.filePath(QStringLiteral("volume"));
  QFile script(program);
  QVERIFY(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\nexec '" + QCoreApplication::applicationFilePath().toUtf8() +
               "' --volume-stand-in\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  qputenv("TIKKO_STAND_IN_TYPED", typed.toUtf8());
  const platform::StartedProgram started = platform::startProgram(program);
  QCOMPARE(started.status, platform::StartStatus::Started);
  QTRY_VERIFY_WITH_TIMEOUT(!board.isActiveWindow(), 20000);
  QTRY_VERIFY_WITH_TIMEOUT(lockFree(), 10000);  // the grab was let go

  QSignalSpy boardHeard(find<tk::TextBox>(board, "Text1"), &QLineEdit::textChanged);
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(typed) || (typeKey("x"), false), 10000);  // it listens
  QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                              QStringLiteral("volume")}), 0);
  QTRY_VERIFY_WITH_TIMEOUT(readAll(typed).endsWith("volume"), 10000);
  QCOMPARE(boardHeard.count(), 0);

  QVERIFY(platform::activateProgram(started.taskId));
  platform::closeProgram(started.taskId);
  QTRY_VERIFY_WITH_TIMEOUT(board.isActiveWindow(), 20000);
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
  typeKey("d");
  QTRY_COMPARE_WITH_TIMEOUT(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("D d"), 10000);
}

// Under Xwayland the compositor lets the grab take its shortcuts only for a window named in
// a message to the root window first; the message is heard here as another client hears it.
void PlatformX11Test::xwaylandIsAskedToLetTheGrabThrough() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  QVERIFY(!xcb_connection_has_error(c));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  const char name[] = "_XWAYLAND_MAY_GRAB_KEYBOARD";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t mayGrab = atom->atom;
  std::free(atom);
  xcb_flush(c);

  // The title window, which holds the grab while the board comes up, is named first; the
  // board, which holds it from then on, must be named too.
  BoardWindow& board = startBoard();
  QTRY_VERIFY_WITH_TIMEOUT(lockHeld(), 10000);
  const auto boardId = xcb_window_t(board.windowHandle()->winId());
  std::vector<xcb_window_t> named;
  QTRY_VERIFY_WITH_TIMEOUT(([&] {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(e);
      if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE && message->type == mayGrab &&
          message->data.data32[0] == 1)
        named.push_back(message->window);
      std::free(e);
    }
    return std::find(named.begin(), named.end(), boardId) != named.end();
  }()), 10000);
  xcb_disconnect(c);
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--hold-the-lock") == 0) return holdTheLock(1, argv);
  if (argc > 1 && std::strcmp(argv[1], "--volume-stand-in") == 0) return volumeStandIn(1, argv);
  QApplication app(argc, argv);
  PlatformX11Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_platform_x11.moc"
