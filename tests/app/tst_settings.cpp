// The grown-up settings on the board: the menu lock, the Goodbye button with its menu and its
// exit, and the pointer menu.
#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "help/ReadMeWindow.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "platform/Clock.h"
#include "platform/KeyLock.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Programs.h"
#include "support/Heard.h"
#include "support/PictureFiles.h"
#include "support/ProgramDir.h"
#include "support/Windows.h"
#include "toolkit/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <deque>
#include <optional>

namespace {

constexpr int rate = 48000;

// The state letter of /proc/<pid>/stat; true while the process runs (not gone, not a zombie).
bool running(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype paren = line.lastIndexOf(')');
  const char state = paren >= 0 && paren + 2 < line.size() ? line[paren + 2] : 0;
  return state != 0 && state != 'Z' && state != 'X';
}

// A stand-in for the volume-control program: a script that sleeps and, asked to close,
// takes a moment to do so, so that closing it handles events for a while.
struct VolumeProgram {
  explicit VolumeProgram(const ProgramDir& dir) : path(dir.file(QStringLiteral("mixer"))) {
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\ntrap 'sleep 0.3; exit 0' TERM\nwhile :; do sleep 0.05; done\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::setVolumeProgramForTests(path);
  }
  ~VolumeProgram() { platform::setVolumeProgramForTests(QString()); }
  QString path;
};

// The whole gesture of a double click on a control, which may be gone before the button is
// let go.
void doubleClick(QWidget* w) {
  QPointer<QWidget> target = w;
  QTest::mouseClick(w, Qt::LeftButton);
  QTest::mouseDClick(w, Qt::LeftButton);
  if (target) QTest::mouseRelease(w, Qt::LeftButton);
}

// A clock that gives the listed readings, then readings far beyond them, and counts them.
struct FakeClock {
  std::deque<std::int64_t> readings;
  std::int64_t last = 0;
  int reads = 0;
  std::function<void()> onRead;

  std::int64_t read() {
    ++reads;
    if (onRead) onRead();
    if (readings.empty()) return last += 1'000'000;
    last = readings.front();
    readings.pop_front();
    return last;
  }
};

// What the program looked like when the goodbye exit ended it.
struct AtEnd {
  bool keyLock = true;
  bool form2 = true, form3 = true, form4 = true;
  QString label1;
  QString picture;
  std::int32_t MyAppid = -1;
  int clockReads = 0;
  int handled = 0;
};

// The test's windows with the process end and the clock replaced as well; the board loads at
// its first use, on what the test put in the directory.
struct Fixture : WindowFixture {
  std::vector<AtEnd> ends;
  FakeClock clock;
  int handled = 0;  // events the clock posted that have run
  QObject posted;   // their receiver: what is left when the fixture goes is dropped with it

  Fixture() {
    platform::setClockHook([this] { return clock.read(); });
    platform::setEndProcessHook([this] {
      AtEnd e;
      e.keyLock = platform::keyLockSet();
      e.form2 = windows().isLoaded(tk::WindowId::ColorsShapes);
      e.form3 = windows().isLoaded(tk::WindowId::ChalkBoard);
      e.form4 = windows().isLoaded(tk::WindowId::Title);
      if (BoardWindow* board = static_cast<BoardWindow*>(windows().ifLoaded(tk::WindowId::Board))) {
        e.label1 = find<tk::Label>(board, "Label1")->text();
        e.picture = find<tk::Image>(board, "Image1")->pictureSource();
        e.MyAppid = board->volumeProgram();
      }
      e.clockReads = clock.reads;
      e.handled = handled;
      ends.push_back(e);
    });
  }

  // The windows are unloaded after these, by the window fixture.
  ~Fixture() {
    platform::setClockHook(nullptr);
    platform::setEndProcessHook(nullptr);
    platform::setKeyLock(false);
  }

  // Each reading of the clock posts an event, so the test sees which passes handled events.
  void countHandledEvents() {
    clock.onRead = [this] {
      QMetaObject::invokeMethod(&posted, [this] { ++handled; }, Qt::QueuedConnection);
    };
  }

  // Opens a menu of the board's menu bar with the mouse; false when it does not open.
  bool opens(QMenu* menu) {
    QSignalSpy opened(menu, &QMenu::aboutToShow);
    QMenuBar* bar = board().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    const bool didOpen = opened.count() == 1;
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QTest::qWait(0);
    return didOpen;
  }
};

}  // namespace

class TestSettings : public QObject {
  Q_OBJECT
  std::optional<Fixture> f;

 private slots:
  void initTestCase() { TestAudio::useManualOutput(rate, 256); }
  void init() { f.emplace(); }
  void cleanup() {
    f.reset();
    TestAudio::pull(rate);  // let whatever still plays finish
  }

  void menuLock_data() {
    QTest::addColumn<QString>("clicks");  // "0" for "Off", "1" for "On"
    QTest::addColumn<bool>("locked");
    QTest::newRow("nothing chosen") << "" << false;
    QTest::newRow("Off locks") << "0" << true;
    QTest::newRow("On after Off unlocks") << "01" << false;
    QTest::newRow("Off twice, On once") << "001" << false;
    QTest::newRow("On, then Off") << "10" << true;
  }
  void menuLock() {
    QFETCH(QString, clicks);
    QFETCH(bool, locked);
    BoardWindow& board = f->board();
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    for (QChar c : clicks) (c == u'1' ? find<QAction>(board, "MenuOptionsOn") : find<QAction>(board, "MenuOptionsOff"))->trigger();

    for (QMenu* menu : {find<QMenu>(board, "MemuVolume"), find<QMenu>(board, "Menurecorder"), find<QMenu>(board, "exitop"), find<QMenu>(board, "Helpmenu")}) {
      QCOMPARE(menu->menuAction()->isEnabled(), !locked);
      QCOMPARE(f->opens(menu), !locked);
    }
    for (QMenu* menu : {find<QMenu>(board, "curchange"), find<QMenu>(board, "MenuOption")}) {
      QVERIFY(menu->menuAction()->isEnabled());
      QVERIFY(f->opens(menu));
    }
    QVERIFY(!find<QMenu>(board, "ProgPath")->menuAction()->isVisible());
  }

  void goodbyeMenu_data() {
    QTest::addColumn<QString>("clicks");  // "1" for "Goodbye On", "0" for "Goodbye Off"
    QTest::addColumn<bool>("shown");
    QTest::newRow("at start") << "" << false;
    QTest::newRow("Goodbye On") << "1" << true;
    QTest::newRow("Goodbye On twice") << "11" << true;
    QTest::newRow("Goodbye On, then Off") << "10" << false;
  }
  void goodbyeMenu() {
    QFETCH(QString, clicks);
    QFETCH(bool, shown);
    BoardWindow& board = f->board();
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    for (QChar c : clicks) (c == u'1' ? find<QAction>(board, "goodbyon") : find<QAction>(board, "goodgyoff"))->trigger();

    QVERIFY(f->opens(find<QMenu>(board, "exitop")));
    QCOMPARE(find<tk::Label>(board, "Goodbye")->isVisible(), shown);
    QCOMPARE(find<QAction>(board, "goodbyon")->isEnabled(), !shown);
    QCOMPARE(find<QAction>(board, "goodgyoff")->isEnabled(), shown);
  }

  void goodbyeLook() {
    BoardWindow& board = f->board();
    tk::Label* button = find<tk::Label>(board, "Goodbye");
    QCOMPARE(button->text(), QStringLiteral(" Good Bye"));
    QVERIFY(button->isHidden());
    QCOMPARE(button->geometry(), tk::twipsRect(7515, 5820, 1650, 435));
    QCOMPARE(button->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(button->palette().color(QPalette::WindowText),
             QApplication::palette().color(QPalette::WindowText));
  }

  void singleClickDoesNothing() {
    BoardWindow& board = f->board();
    find<QAction>(board, "goodbyon")->trigger();
    QTest::mouseClick(find<tk::Label>(board, "Goodbye"), Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(f->ends.empty());
    QCOMPARE(f->clock.reads, 0);
    QVERIFY(find<tk::Label>(board, "Label1")->text() != QStringLiteral("Good Bye"));
    QVERIFY(windows().isLoaded(tk::WindowId::ColorsShapes));
    QVERIFY(windows().isLoaded(tk::WindowId::ChalkBoard));
    QVERIFY(windows().isLoaded(tk::WindowId::Title));
  }

  void goodbyeExit() {
    f->dir().writeBytes(QStringLiteral("TEDBYE.ICO"), iconFile({solidImage(QSize(32, 32), qRgb(0, 0, 255))}));
    f->dir().writeTone(QStringLiteral("bye.WAV"), 440);
    VolumeProgram mixer(f->dir());
    BoardWindow& board = f->board();
    QVERIFY(platform::keyLockSet());
    find<QAction>(board, "Volumeon")->trigger();
    QTest::mouseClick(find<tk::Label>(board, "volume"), Qt::LeftButton);
    const std::int32_t mixerPid = board.volumeProgram();
    QVERIFY(mixerPid > 0);
    QVERIFY(running(mixerPid));
    f->clock.readings = {1000, 1500, 2000, 2500, 2999, 3000};
    // The wait plays on: each reading of the clock mixes another 100 ms.
    std::vector<float> mix;
    f->clock.onRead = [&] {
      const std::vector<float> more = TestAudio::pull(rate / 10);
      mix.insert(mix.end(), more.begin(), more.end());
    };
    bool lockedDuringWait = false;
    QMetaObject::invokeMethod(
        qApp, [&] { lockedDuringWait = platform::keyLockSet(); }, Qt::QueuedConnection);
    find<QAction>(board, "goodbyon")->trigger();

    doubleClick(find<tk::Label>(board, "Goodbye"));

    QCOMPARE(f->ends.size(), std::size_t(1));
    const AtEnd& end = f->ends.front();
    QCOMPARE(end.label1, QStringLiteral("Good Bye"));
    QCOMPARE(end.MyAppid, 0);
    QVERIFY(!running(mixerPid));
    QVERIFY(!end.form2);
    QVERIFY(!end.form3);
    QVERIFY(!end.form4);
    QCOMPARE(end.picture, f->dir().file(QStringLiteral("TEDBYE.ICO")));
    QVERIFY(findSound(mix, rate, f->dir().file(QStringLiteral("bye.WAV"))).found);
    QCOMPARE(end.clockReads, 6);  // ends at the first reading two seconds after the start
    QVERIFY(lockedDuringWait);
    QVERIFY(!end.keyLock);
    // The board's own unload step did not run: its slots never got "close".
    QVERIFY(windows().isLoaded(tk::WindowId::Board));
    QCOMPARE(board.slot(1)->command(), QStringLiteral("Open"));
    QVERIFY(f->messages().isEmpty());
  }

  void goodbyeExitWithoutFiles() {
    BoardWindow& board = f->board();
    find<QAction>(board, "goodbyon")->trigger();
    doubleClick(find<tk::Label>(board, "Goodbye"));
    QCOMPARE(f->ends.size(), std::size_t(1));
    QVERIFY(!f->ends.front().keyLock);
    QVERIFY(!f->ends.front().form4);
    QVERIFY(f->messages().isEmpty());
  }

  void goodbyeWait_data() {
    QTest::addColumn<QList<qint64>>("readings");
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("handled");  // events posted by the readings, run before the end
    QTest::newRow("even steps") << QList<qint64>{0, 500, 1000, 1500, 2000} << 5 << 4;
    QTest::newRow("exactly two seconds at once") << QList<qint64>{5000, 7000} << 2 << 0;
    QTest::newRow("one millisecond short") << QList<qint64>{0, 1999, 2000} << 3 << 2;
    QTest::newRow("jump far ahead") << QList<qint64>{0, 10, 3'600'000} << 3 << 2;
    QTest::newRow("stalled readings") << QList<qint64>{0, 0, 0, 0, 2500} << 5 << 4;
    QTest::newRow("past midnight of the first day")
        << QList<qint64>{86'399'000, 86'400'000, 86'400'999, 86'401'000} << 4 << 3;
  }
  void goodbyeWait() {
    QFETCH(QList<qint64>, readings);
    QFETCH(int, reads);
    QFETCH(int, handled);
    f->clock.readings.assign(readings.begin(), readings.end());
    f->countHandledEvents();
    find<QAction>(f->board(), "goodbyon")->trigger();

    doubleClick(find<tk::Label>(f->board(), "Goodbye"));

    QCOMPARE(f->ends.size(), std::size_t(1));
    QCOMPARE(f->ends.front().clockReads, reads);
    QCOMPARE(f->ends.front().handled, handled);
  }

  // Both waits of the exit handle events: closing the volume program, then the two seconds.
  void eventsDuringWait_data() {
    QTest::addColumn<bool>("volumeOpen");
    QTest::addColumn<bool>("closeBoard");  // else: a second double click on Goodbye
    QTest::addColumn<int>("exits");
    QTest::newRow("second double click in the wait") << false << false << 2;
    QTest::newRow("board closed in the wait") << false << true << 1;
    QTest::newRow("second double click while the volume program closes") << true << false << 2;
    QTest::newRow("board closed while the volume program closes") << true << true << 1;
  }
  void eventsDuringWait() {
    QFETCH(bool, volumeOpen);
    QFETCH(bool, closeBoard);
    QFETCH(int, exits);
    VolumeProgram mixer(f->dir());
    QPointer<BoardWindow> board = &f->board();
    std::int32_t mixerPid = 0;
    if (volumeOpen) {
      find<QAction>(board, "Volumeon")->trigger();
      QTest::mouseClick(find<tk::Label>(board, "volume"), Qt::LeftButton);
      mixerPid = board->volumeProgram();
      QVERIFY(mixerPid > 0);
    }
    for (int i = 0; i < 200; ++i) f->clock.readings.push_back(i * 100);
    find<QAction>(board, "goodbyon")->trigger();
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          // A closed board is deleted while events are handled.
          if (closeBoard)
            board->unload();
          else
            doubleClick(find<tk::Label>(board, "Goodbye"));
        },
        Qt::QueuedConnection);

    doubleClick(find<tk::Label>(board, "Goodbye"));

    QCOMPARE(int(f->ends.size()), exits);
    for (const AtEnd& end : f->ends) {
      QVERIFY(!end.keyLock);
      QVERIFY(!end.form2);
      QVERIFY(!end.form3);
      QVERIFY(!end.form4);
    }
    QCOMPARE(board.isNull(), closeBoard);
    if (volumeOpen) QVERIFY(!running(mixerPid));
  }

  void pointerMenu_data() {
    // P "Pointer", T "Teddy"; teddy.cur: G a good one, B broken, M missing, A the bundled one
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expect");  // "arrow", "stored", "teddy" or "bundled"
    QTest::newRow("Pointer gives the arrow") << "P" << "arrow";
    QTest::newRow("Teddy reads teddy.cur") << "GT" << "teddy";
    QTest::newRow("Teddy after Pointer") << "GPT" << "teddy";
    QTest::newRow("missing file keeps the stored pointer") << "MPT" << "stored";
    QTest::newRow("broken file keeps the stored pointer") << "BPT" << "stored";
    QTest::newRow("broken file keeps the last teddy") << "GTBPT" << "teddy";
    QTest::newRow("missing file keeps the last teddy") << "GTMPT" << "teddy";
    QTest::newRow("the bundled teddy.cur") << "APT" << "bundled";
  }
  void pointerMenu() {
    QFETCH(QString, steps);
    QFETCH(QString, expect);
    BoardWindow& board = f->board();
    const QCursor stored = board.client()->cursor();
    const QCursor colorshapes = find<tk::Label>(board, "colorshapes")->cursor();
    const QCursor label2 = find<tk::Label>(board, "Label2")->cursor();
    const QString file = QStringLiteral("teddy.cur");
    for (QChar step : steps) {
      switch (step.unicode()) {
        case 'P': find<QAction>(board, "curpoint")->trigger(); break;
        case 'T': find<QAction>(board, "curteddy")->trigger(); break;
        case 'G': f->dir().writeBytes(file, cursorFile(solidImage(QSize(32, 32), qRgb(200, 30, 30)), QPoint(5, 7))); break;
        case 'B': f->dir().writeBytes(file, QByteArray("not a cursor")); break;
        case 'M': f->dir().remove(file); break;
        case 'A': QVERIFY(QFile::copy(QStringLiteral(TIKKO_ASSETS_DIR "/teddy.cur"), f->dir().file(file))); break;
      }
    }
    QVERIFY(find<tk::Label>(board, "colorshapes")->cursor() == colorshapes);
    QVERIFY(find<tk::Label>(board, "Label2")->cursor() == label2);
    const QCursor now = board.client()->cursor();
    if (expect == u"arrow") {
      QCOMPARE(now.shape(), Qt::ArrowCursor);
    } else if (expect == u"stored") {
      QVERIFY(now == stored);
    } else if (expect == u"bundled") {
      const auto bundled = tk::readCursor(QStringLiteral(TIKKO_ASSETS_DIR "/teddy.cur"));
      QVERIFY(bundled);
      QCOMPARE(now.shape(), Qt::BitmapCursor);
      QCOMPARE(now.hotSpot(), bundled->hotSpot());
      QCOMPARE(now.pixmap().toImage(), bundled->pixmap().toImage());
    } else {
      QCOMPARE(now.shape(), Qt::BitmapCursor);
      QCOMPARE(now.hotSpot(), QPoint(5, 7));
      QCOMPARE(now.pixmap().toImage().pixel(16, 16), qRgb(200, 30, 30));
    }
  }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
