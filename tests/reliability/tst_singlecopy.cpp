// One copy for each program directory, whatever path, runtime directory or mount leads to
// it; a runtime directory that is read-only, full or missing refuses no start; a socket left
// by a copy that crashed does not keep the next one from being brought to the front; where the
// directory cannot be locked, the copy runs unguarded and says why. The program itself, once it
// holds its directory, removes every unfinished save there at its start. The file systems are made
// in a private mount namespace (its own user namespace when not root); those rows skip where
// the system allows neither.
#include "platform/SingleCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/PrivateMounts.h"

#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using platform::SingleCopy;
using Standing = SingleCopy::Standing;

namespace {

bool privateMounts = false;

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// A temporary folder with a program directory and two runtime directories in it.
struct Places {
  QTemporaryDir base;
  QString program = base.filePath(QStringLiteral("program"));
  QString runtime = base.filePath(QStringLiteral("runtime"));
  QString otherRuntime = base.filePath(QStringLiteral("other-runtime"));
  Places() {
    for (const QString& dir : {program, runtime, otherRuntime}) QDir().mkdir(dir);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  ~Places() {
    for (const QString& dir : mounts) umount2(encoded(dir).constData(), MNT_DETACH);
  }
  bool mountTmpfs(const QString& dir, const char* options) {
    if (mount("tikko-test", encoded(dir).constData(), "tmpfs", 0, options) != 0) return false;
    mounts.prepend(dir);
    return true;
  }
  bool remountReadOnly(const QString& dir) {
    return mount(nullptr, encoded(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  bool bind(const QString& from, const QString& to) {
    if (!QDir().mkdir(to) || mount(encoded(from).constData(), encoded(to).constData(), nullptr, MS_BIND, nullptr) != 0)
      return false;
    mounts.prepend(to);
    return true;
  }
  QStringList mounts;  // unmounted at the end, the last first
};

// A copy that runs and counts the later copies that asked it to the front.
struct RunningCopy {
  RunningCopy(const QString& program, const QString& runtime) : copy(program, runtime) {
    copy.onLaterCopy([this] { ++asked; });
  }
  SingleCopy copy;
  int asked = 0;
};

// Fills the file system at `dir` until it has no block and no inode left.
void fill(const QString& dir) {
  QFile big(dir + QStringLiteral("/big"));
  QVERIFY(big.open(QIODevice::WriteOnly));
  const QByteArray block(4096, 'x');
  while (big.write(block) == block.size() && big.flush()) {}
  for (int n = 0; QFile(dir + QStringLiteral("/f%1").arg(n)).open(QIODevice::WriteOnly); ++n) {}
}

}  // namespace

class SingleCopyTest : public QObject {
  Q_OBJECT

 private slots:
  void oneCopyForEachDirectory_data();
  void oneCopyForEachDirectory();
  void runtimeDirectoryThatFails_data();
  void runtimeDirectoryThatFails();
  void socketOfACrashedCopy();
  void directoryThatCannotBeLocked();
  void programAtStartUp();
  void programAfterACrash();
  void programWithAReadOnlyRuntimeDirectory();
};

void SingleCopyTest::oneCopyForEachDirectory_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<bool>("toTheFront");
  QTest::newRow("the same path") << "same" << true << true;
  QTest::newRow("another runtime directory") << "other runtime" << true << false;
  QTest::newRow("through a link") << "link" << true << true;
  QTest::newRow("through a bind mount") << "bind" << true << true;
  QTest::newRow("another program directory") << "other directory" << false << false;
}

// The first copy runs; the second is refused when it comes to the same directory, and brings
// the first to the front when it can reach it (the same runtime directory).
void SingleCopyTest::oneCopyForEachDirectory() {
  QFETCH(QString, how);
  QFETCH(bool, refused);
  QFETCH(bool, toTheFront);
  Places places;
  RunningCopy first(places.program, places.runtime);
  QCOMPARE(first.copy.standing(), Standing::First);
  QVERIFY(!first.copy.socketPath().isEmpty());

  QString path = places.program;
  QString runtime = places.runtime;
  if (how == QLatin1String("other runtime")) runtime = places.otherRuntime;
  if (how == QLatin1String("link")) {
    path = places.base.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(places.program, path));
  }
  if (how == QLatin1String("bind")) {
    if (!privateMounts) QSKIP("no private mount namespace here");
    path = places.base.filePath(QStringLiteral("bound"));
    QVERIFY(places.bind(places.program, path));
  }
  if (how == QLatin1String("other directory")) {
    path = places.base.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkdir(path));
  }

  const SingleCopy second(path, runtime);
  QCOMPARE(second.standing(), refused ? Standing::Later : Standing::First);
  QCOMPARE(second.askedFirstToFront(), toTheFront);
  if (refused && !toTheFront) QVERIFY2(second.problem().contains(QLatin1String("no copy answers")), qPrintable(second.problem()));
  if (toTheFront) QTRY_COMPARE(first.asked, 1);
  QCoreApplication::processEvents();
  QCOMPARE(first.asked, toTheFront ? 1 : 0);
}

void SingleCopyTest::runtimeDirectoryThatFails_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("read-only") << "read-only" << "Read-only file system";
  QTest::newRow("full") << "full" << "No space left on device";
  QTest::newRow("missing") << "missing" << "No such file or directory";
  QTest::newRow("a file in its place") << "file" << "Not a directory";
}

// The copy runs with the guard and says why a later copy cannot bring it to the front; a
// later copy with the same runtime directory is still refused.
void SingleCopyTest::runtimeDirectoryThatFails() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  Places places;
  QString runtime = places.runtime;
  if (kind == QLatin1String("read-only") || kind == QLatin1String("full")) {
    if (!privateMounts) QSKIP("no private mount namespace here");
    QVERIFY(places.mountTmpfs(runtime, "size=64k,nr_inodes=16,mode=0700"));
    if (kind == QLatin1String("full")) fill(runtime);
    else QVERIFY(places.remountReadOnly(runtime));
  }
  if (kind == QLatin1String("missing")) runtime = places.base.filePath(QStringLiteral("none"));
  if (kind == QLatin1String("file")) {
    runtime = places.base.filePath(QStringLiteral("a-file"));
    QFile f(runtime);
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^single copy: cannot listen at .* \\(%1\\): a "
                                                                       "later copy cannot bring this board to the front$")
                                                            .arg(reason)));
  RunningCopy first(places.program, runtime);
  QCOMPARE(first.copy.standing(), Standing::First);
  QVERIFY(first.copy.socketPath().isEmpty());
  QVERIFY(first.copy.problem().startsWith(QLatin1String("cannot listen at")));

  const SingleCopy later(places.program, runtime);
  QCOMPARE(later.standing(), Standing::Later);
  QVERIFY(!later.askedFirstToFront());
}

// A copy that crashed left its socket: the next first copy listens there all the same, and a
// later copy brings it to the front.
void SingleCopyTest::socketOfACrashedCopy() {
  Places places;
  QString socket;
  {
    const SingleCopy crashed(places.program, places.runtime);
    socket = crashed.socketPath();
  }
  QVERIFY(!socket.isEmpty());
  QVERIFY(!QFile::exists(socket));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address {};
  address.sun_family = AF_UNIX;
  qstrncpy(address.sun_path, encoded(socket).constData(), sizeof address.sun_path);
  QVERIFY(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
  ::close(fd);  // the file stays, with nobody listening
  QVERIFY(QFileInfo::exists(socket));

  RunningCopy first(places.program, places.runtime);
  QCOMPARE(first.copy.standing(), Standing::First);
  QCOMPARE(first.copy.socketPath(), socket);
  const SingleCopy later(places.program, places.runtime);
  QCOMPARE(later.standing(), Standing::Later);
  QVERIFY(later.askedFirstToFront());
  QTRY_COMPARE(first.asked, 1);
}

// A directory this user may enter but not read cannot be locked: the first copy runs without
// the guard and says why; a second copy still finds it on the socket and is refused.
void SingleCopyTest::directoryThatCannotBeLocked() {
  Places places;
  const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
                   QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  QVERIFY(QFile::setPermissions(places.base.path(), all & ~(QFile::WriteGroup | QFile::WriteOther)));
  QVERIFY(QFile::setPermissions(places.runtime, all));
  QVERIFY(QFile::setPermissions(places.program, QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
  // Root reads any directory: it tries as nobody, which drops the rights to pass that.
  const bool asNobody = geteuid() == 0;
  const auto asTheUser = [asNobody](auto step) {
    if (asNobody) setfsuid(65534);
    step();
    if (asNobody) setfsuid(0);
  };
  bool readable = false;
  asTheUser([&] { readable = QDir(places.program).entryList().size() > 0; });
  if (readable) QSKIP("this user reads any directory");
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                         "^single copy: the program directory .* cannot be locked \\(Permission "
                                         "denied\\): this copy runs without the single-copy guard$")));
  std::unique_ptr<RunningCopy> first;
  asTheUser([&] { first = std::make_unique<RunningCopy>(places.program, places.runtime); });
  QCOMPARE(first->copy.standing(), Standing::Unguarded);
  QVERIFY(first->copy.mayRun());
  QVERIFY(!first->copy.socketPath().isEmpty());

  std::unique_ptr<SingleCopy> later;
  asTheUser([&] { later = std::make_unique<SingleCopy>(places.program, places.runtime); });
  QCOMPARE(later->standing(), Standing::Later);
  QVERIFY(later->askedFirstToFront());
  QTRY_COMPARE(first->asked, 1);
  QVERIFY(QFile::setPermissions(places.program, all));
}

namespace {

// The real program in `dir`, with `runtime` as its runtime directory and no sound card.
void startProgram(QProcess& program, const QString& dir, const QString& runtime) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("tikko-no-sound-card"));
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(dir);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QStringLiteral(TIKKO_PROGRAM), {});
  QVERIFY(program.waitForStarted());
}

void stopProgram(QProcess& program) {
  QCOMPARE(program.state(), QProcess::Running);
  program.terminate();
  QVERIFY(program.waitForFinished(30000));
}

}  // namespace

// The program itself: holding the directory, it removes every unfinished save at its start,
// however fresh; a second copy is refused, says so, and leaves a fresh one alone (it might be
// the first copy's save under way).
void SingleCopyTest::programAtStartUp() {
  Places places;
  const auto leave = [&](const char* name) {
    QFile f(places.program + u'/' + QLatin1String(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("RIFF half a recording");
  };
  leave("voice.wav.Fresh1");
  QProcess first;
  startProgram(first, places.program, places.runtime);
  const QString fresh = places.program + QStringLiteral("/voice.wav.Fresh1");
  QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(fresh) || first.state() != QProcess::Running, 30000);
  QCOMPARE(first.state(), QProcess::Running);
  QVERIFY(!QFile::exists(fresh));

  leave("voice.wav.Fresh2");
  QProcess second;
  startProgram(second, places.program, places.runtime);
  QVERIFY(second.waitForFinished(60000));
  const QByteArray said = second.readAll();
  QCOMPARE(second.exitCode(), 1);
  QVERIFY2(said.contains("Tikko already runs in this program directory: its board is brought to the front"),
           said.constData());
  QVERIFY(QFile::exists(places.program + QStringLiteral("/voice.wav.Fresh2")));
  stopProgram(first);
}

// The program killed: the next start takes the directory and the socket the killed one left,
// and a later copy brings it to the front.
void SingleCopyTest::programAfterACrash() {
  Places places;
  const QString fresh = places.program + QStringLiteral("/voice.wav.Fresh3");
  const auto startedUp = [&](QProcess& program) {
    QFile f(fresh);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    startProgram(program, places.program, places.runtime);
    // Its unfinished saves are removed once it holds the directory and listens.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(fresh) || program.state() != QProcess::Running, 30000);
    QCOMPARE(program.state(), QProcess::Running);
  };
  QProcess crashed;
  startedUp(crashed);
  crashed.kill();
  QVERIFY(crashed.waitForFinished(30000));
  const QStringList sockets = QDir(places.runtime).entryList(QDir::System);
  QCOMPARE(sockets.size(), 1);  // left behind

  QProcess first;
  startedUp(first);
  QProcess later;
  startProgram(later, places.program, places.runtime);
  QVERIFY(later.waitForFinished(60000));
  const QByteArray said = later.readAll();
  QVERIFY2(said.contains("its board is brought to the front"), said.constData());
  stopProgram(first);
}

// The program in a read-only runtime directory starts, and its log says why a later copy
// cannot bring it to the front.
void SingleCopyTest::programWithAReadOnlyRuntimeDirectory() {
  if (!privateMounts) QSKIP("no private mount namespace here");
  Places places;
  QVERIFY(places.mountTmpfs(places.runtime, "size=64k,mode=0700"));
  QVERIFY(places.remountReadOnly(places.runtime));
  QProcess program;
  startProgram(program, places.program, places.runtime);
  QByteArray said;
  const auto toldOrEnded = [&] {
    said += program.readAll();
    return said.contains("single copy: cannot listen at") || program.state() != QProcess::Running;
  };
  QTRY_VERIFY_WITH_TIMEOUT(toldOrEnded(), 30000);
  QVERIFY2(!said.contains("already runs"), said.constData());
  QVERIFY2(said.contains("single copy: cannot listen at"), said.constData());
  stopProgram(program);
}

int main(int argc, char** argv) {
  privateMounts = enterPrivateMounts();
  qputenv("LC_ALL", "C");  // the system's reasons, as the checks spell them
  QCoreApplication app(argc, argv);
  SingleCopyTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_singlecopy.moc"
