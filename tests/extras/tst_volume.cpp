// The volume button: its menu, and the program it starts and closes, played here by small
// stand-in scripts that record their process id and sleep.
#include "app/BoardWindow.h"
#include "board/BoardDir.h"
#include "media/AudioEngine.h"
#include "platform/MessageBox.h"
#include "platform/Programs.h"
#include "support/Windows.h"

#include <QApplication>
#include <QTest>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

// How a stand-in behaves when it is asked to close.
enum class Closing { AtOnce, AMomentLater, Never };

// The state letter of /proc/<pid>/stat: 'R', 'S', ... 'Z' for a zombie; 0 when gone.
char processState(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readAll();
  const int paren = line.lastIndexOf(')');
  return paren >= 0 && paren + 2 < line.size() ? line[paren + 2] : 0;
}

bool running(qint64 pid) {
  const char state = processState(pid);
  return state != 0 && state != 'Z' && state != 'X';
}

class VolumeProgram {
 public:
  explicit VolumeProgram(const ProgramDir& dir, Closing closing = Closing::AtOnce)
      : path_(dir.file(QStringLiteral("mixer"))), pids_(dir.file(QStringLiteral("mixer.pids"))) {
    // The stand-in names itself only once its answer to a close request is in place, so that
    // a request sent as soon as it is named never comes before it (a busy machine is slow to
    // run the shell's first lines).
    const QByteArray ready = "echo $$ >> '" + QFile::encodeName(pids_) + "'\n";
    QByteArray body = "#!/bin/sh\n";
    if (closing == Closing::AtOnce) body += ready + "exec sleep 300\n";
    if (closing == Closing::AMomentLater)
      body += "trap 'sleep 0.3; exit 0' TERM\n" + ready + "while :; do sleep 0.05; done\n";
    if (closing == Closing::Never) body += "trap '' TERM\n" + ready + "exec sleep 300\n";
    QFile script(path_);
    script.open(QIODevice::WriteOnly);
    script.write(body);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::setVolumeProgramForTests(path_);
  }
  ~VolumeProgram() { platform::setVolumeProgramForTests(QString()); }

  // The process ids of every start so far, in order.
  QList<qint64> starts() const {
    QFile f(pids_);
    QList<qint64> pids;
    if (!f.open(QIODevice::ReadOnly)) return pids;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.isEmpty()) pids << line.toLongLong();
    return pids;
  }
  int runningCount() const {
    int n = 0;
    for (qint64 pid : starts()) n += running(pid);
    return n;
  }

 private:
  QString path_;
  QString pids_;
};

void clickLabel(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton); }

}  // namespace

class VolumeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // kill(0, ...) reaches the caller's process group: keep ours to ourselves, so that a
    // fault in the guard below could only ever end this test.
    setpgid(0, 0);
  }

  void menuFollowsTheButton_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("buttonShown");
    QTest::newRow("at start") << QStringList{} << false;
    QTest::newRow("allowed") << QStringList{"Volumeon"} << true;
    QTest::newRow("disabled again") << QStringList{"Volumeon", "Volumeoff"} << false;
  }
  void menuFollowsTheButton() {
    QFETCH(QStringList, items);
    QFETCH(bool, buttonShown);
    WindowFixture fixture;
    BoardWindow& board = fixture.showBoard();
    for (const QString& item : items) board.findChild<QAction*>(item)->trigger();
    openMenu(find<QMenu>(board, "MemuVolume"));
    QCOMPARE(!find<tk::Label>(board, "volume")->isHidden(), buttonShown);
    QCOMPARE(!find<tk::Label>(board, "Label6")->isHidden(), buttonShown);
    QCOMPARE(find<QAction>(board, "Volumeon")->isEnabled(), !buttonShown);
    QCOMPARE(find<QAction>(board, "Volumeoff")->isEnabled(), buttonShown);
    QCOMPARE(find<tk::Label>(board, "volume")->geometry(), tk::twipsRect(315, 210, 255, 285));
    QCOMPARE(find<tk::Label>(board, "Label6")->text(), QStringLiteral("Volume Control"));
  }

  // The second click closes the first program, waiting for it with the button hidden and the
  // board's events still handled, and starts a fresh one.
  void secondClickReplacesTheProgram_data() {
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<bool>("waits");
    QTest::newRow("ends when asked") << Closing::AtOnce << false;
    QTest::newRow("ends a moment later") << Closing::AMomentLater << true;
    QTest::newRow("ignores the request") << Closing::Never << true;
  }
  void secondClickReplacesTheProgram() {
    QFETCH(Closing, closing);
    QFETCH(bool, waits);
    WindowFixture fixture;
    BoardWindow& board = fixture.showBoard();
    VolumeProgram mixer(fixture.dir(), closing);
    find<QAction>(board, "Volumeon")->trigger();

    fixture.writePicture(QStringLiteral("TEDBYE.ICO"));
    find<tk::Label>(board, "Label1")->setCaption(QStringLiteral("A a"));
    clickLabel(find<tk::Label>(board, "volume"));
    QCOMPARE(find<tk::Label>(board, "Label1")->text(), QString());
    QCOMPARE(find<tk::Image>(board, "Image1")->pictureSource(), fixture.dir().file(QStringLiteral("TEDBYE.ICO")));
    QTRY_COMPARE(mixer.starts().size(), 1);
    const qint64 first = mixer.starts()[0];
    QCOMPARE(board.volumeProgram(), first);

    bool sampled = false, hiddenMeanwhile = false;
    QTimer sample;
    sample.setSingleShot(true);
    connect(&sample, &QTimer::timeout, this, [&] {
      sampled = true;
      hiddenMeanwhile = find<tk::Label>(board, "volume")->isHidden();
    });
    sample.start(100);
    find<tk::Label>(board, "Label1")->setCaption(QStringLiteral("B b"));
    clickLabel(find<tk::Label>(board, "volume"));
    if (waits) {
      QVERIFY(sampled);
      QVERIFY(hiddenMeanwhile);
    }
    QCOMPARE(find<tk::Label>(board, "Label1")->text(), QString());
    QVERIFY(!find<tk::Label>(board, "volume")->isHidden());
    QVERIFY(!running(first));
    QCOMPARE(processState(first), char(0));  // reaped, not left as a zombie
    QTRY_COMPARE(mixer.starts().size(), 2);
    QCOMPARE(board.volumeProgram(), mixer.starts()[1]);
    QCOMPARE(mixer.runningCount(), 1);
    QVERIFY(fixture.messages().isEmpty());
  }

  // Closed by hand, the program is only reaped; the next click starts one more and no other
  // process is sent anything.
  void programClosedByHand() {
    WindowFixture fixture;
    BoardWindow& board = fixture.showBoard();
    VolumeProgram mixer(fixture.dir());
    QProcess bystander;
    bystander.start(QStringLiteral("/bin/sleep"), {QStringLiteral("300")});
    QVERIFY(bystander.waitForStarted());
    find<QAction>(board, "Volumeon")->trigger();
    clickLabel(find<tk::Label>(board, "volume"));
    QTRY_COMPARE(mixer.starts().size(), 1);
    const qint64 first = mixer.starts()[0];
    ::kill(pid_t(first), SIGTERM);
    QTRY_COMPARE(processState(first), 'Z');
    QCOMPARE(board.volumeProgram(), first);  // the board does not notice until the next click

    clickLabel(find<tk::Label>(board, "volume"));
    QCOMPARE(processState(first), char(0));
    QTRY_COMPARE(mixer.starts().size(), 2);
    QCOMPARE(board.volumeProgram(), mixer.starts()[1]);
    QCOMPARE(mixer.runningCount(), 1);
    QCOMPARE(bystander.state(), QProcess::Running);
    QVERIFY(fixture.messages().isEmpty());
    bystander.kill();
    bystander.waitForFinished();
  }

  void disablingLeavesTheProgramOpen() {
    WindowFixture fixture;
    BoardWindow& board = fixture.showBoard();
    VolumeProgram mixer(fixture.dir());
    find<QAction>(board, "Volumeon")->trigger();
    clickLabel(find<tk::Label>(board, "volume"));
    QTRY_COMPARE(mixer.starts().size(), 1);
    find<QAction>(board, "Volumeoff")->trigger();
    QVERIFY(find<tk::Label>(board, "volume")->isHidden());
    QVERIFY(find<tk::Label>(board, "Label6")->isHidden());
    QCOMPARE(board.volumeProgram(), mixer.starts()[0]);
    QVERIFY(running(mixer.starts()[0]));
    board.closeVolumeProgram();  // what the goodbye exit does
    QCOMPARE(board.volumeProgram(), 0);
    QCOMPARE(mixer.runningCount(), 0);
  }

  void startFailures_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("missing") << "missing"
                             << QStringList{"The file nothere not found in your %1 directory."};
    QTest::newRow("not executable") << "plain" << QStringList{};
    QTest::newRow("a directory") << "directory" << QStringList{};
  }
  void startFailures() {
    QFETCH(QString, kind);
    QFETCH(QStringList, expected);
    WindowFixture fixture;
    BoardWindow& board = fixture.showBoard();
    const QString path = fixture.dir().file(QStringLiteral("nothere"));
    if (kind == QLatin1String("plain")) fixture.dir().writeBytes(QStringLiteral("nothere"), "#!/bin/sh\n");
    if (kind == QLatin1String("directory")) QDir(fixture.dir().path()).mkdir(QStringLiteral("nothere"));
    platform::setVolumeProgramForTests(path);
    for (QString& text : expected) text = text.arg(fixture.dir().path());
    find<QAction>(board, "Volumeon")->trigger();
    clickLabel(find<tk::Label>(board, "volume"));
    platform::setVolumeProgramForTests(QString());
    QCOMPARE(fixture.messages(), expected);
    QCOMPARE(board.volumeProgram(), 0);
    QVERIFY(!find<tk::Label>(board, "volume")->isHidden());
  }

  void captionAnswersOhOh() {
    WindowFixture fixture;
    BoardWindow& board = fixture.showBoard();
    find<QAction>(board, "Volumeon")->trigger();
    clickLabel(find<tk::Label>(board, "Label6"));
    QCOMPARE(find<tk::Label>(board, "Label1")->text(), QStringLiteral("oh oh"));
    QCOMPARE(board.volumeProgram(), 0);
  }

  void systemProgramMessage() {
    QCOMPARE(platform::volumeProgram(), QStringLiteral("/usr/bin/pavucontrol"));
    QCOMPARE(platform::volumeProgramMissingMessage(),
             QStringLiteral("The file pavucontrol not found in your /usr/bin directory."));
  }

  // Task ids the board did not get from a start of its own are never sent anything.
  void foreignTaskIdsAreLeftAlone_data() {
    QTest::addColumn<QString>("who");
    QTest::newRow("zero") << "zero";
    QTest::newRow("this process") << "self";
    QTest::newRow("a child started elsewhere") << "bystander";
    QTest::newRow("a program already ended") << "ended";
  }
  void foreignTaskIdsAreLeftAlone() {
    QFETCH(QString, who);
    ProgramDir dir(ProgramDir::Seed::Empty);
    QProcess bystander;
    bystander.start(QStringLiteral("/bin/sleep"), {QStringLiteral("300")});
    QVERIFY(bystander.waitForStarted());
    std::int32_t id = 0;
    if (who == QLatin1String("self")) id = std::int32_t(getpid());
    if (who == QLatin1String("bystander")) id = std::int32_t(bystander.processId());
    if (who == QLatin1String("ended")) {
      VolumeProgram mixer(dir);
      const platform::StartedProgram started = platform::startProgram(platform::volumeProgram());
      QCOMPARE(started.status, platform::StartStatus::Started);
      QVERIFY(platform::activateProgram(started.taskId));
      platform::closeProgram(started.taskId);
      id = started.taskId;
    }
    QVERIFY(!platform::activateProgram(id));
    platform::closeProgram(id);
    QCOMPARE(bystander.state(), QProcess::Running);
    bystander.kill();
    bystander.waitForFinished();
  }

  // The board may be closed while it waits for the earlier program: the step then ends there.
  void boardClosedWhileWaiting() {
    WindowFixture fixture;
    BoardWindow& board = fixture.showBoard();
    VolumeProgram mixer(fixture.dir(), Closing::AMomentLater);
    find<QAction>(board, "Volumeon")->trigger();
    clickLabel(find<tk::Label>(board, "volume"));
    QTRY_COMPARE(mixer.starts().size(), 1);
    QTimer::singleShot(50, &board, [&] { board.unload(); });
    clickLabel(find<tk::Label>(board, "volume"));
    QVERIFY(!windows().isLoaded(tk::WindowId::Board));
    QCOMPARE(mixer.runningCount(), 0);
    QCOMPARE(mixer.starts().size(), 1);
  }
};

QTEST_MAIN(VolumeTest)
#include "tst_volume.moc"
