// A program directory that cannot be written, really: a read-only file system, which stops
// root too. The recording cannot be saved; the old file stays, nothing is shown, the board
// and the new recording still play. The test mounts it in a private mount namespace (its own
// user namespace when not root) and skips where the system allows neither.
#include "app/BoardWindow.h"
#include "board/SoundSlots.h"
#include "board/BoardDir.h"
#include "media/AudioEngine.h"
#include "media/TestAudio.h"
#include "platform/MessageBox.h"
#include "support/Heard.h"
#include "support/Sounds.h"
#include "support/Windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool privateMounts = false;

bool writeText(const char* path, const QByteArray& text) {
  QFile f(QString::fromLatin1(path));
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Must run while the process has one thread.
bool enterPrivateMounts() {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!writeText("/proc/self/setgroups", "deny") ||
        !writeText("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1") ||
        !writeText("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1"))
      return false;
  }
  return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;  // nothing leaks out
}

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ReadOnlyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    useManualAudio();
    platform::setMessageHook([this](const QString& text) { messages_ << text; });
  }

  void recordingCannotBeSaved() {
    if (!privateMounts) QSKIP("no private mount namespace here");
    BoardDir seed;
    QTemporaryDir base;
    const QString dir = base.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkdir(dir));
    QVERIFY(mount("tikko-test", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=16m") == 0);
    for (const QString& name : QDir(seed.path()).entryList(QDir::Files))
      QVERIFY(QFile::copy(seed.file(name), dir + u'/' + name));
    QVERIFY(mount(nullptr, QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    QFile probe(dir + QStringLiteral("/probe"));
    QVERIFY2(!probe.open(QIODevice::WriteOnly), "the directory can still be written");
    QDir::setCurrent(dir);
    const QString voice = dir + QStringLiteral("/voice.wav");
    const QByteArray before = contents(voice);

    {
      BoardWindow& board = windows().startUp();
      MediaControl* recorder = board.slot(recorderSlot);
      QVERIFY(recorder->isOpen());
      const int rate = AudioEngine::instance().sampleRate();
      TestAudio::setInput(toneSamples(440, 1000, rate));
      recorder->setCommand(QStringLiteral("prev"));
      recorder->setCommand(QStringLiteral("record"));
      listen(1000);
      recorder->setCommand(QStringLiteral("stop"));
      recorder->setCommand(QStringLiteral("save"));
      QCOMPARE(contents(voice), before);
      QVERIFY(QDir(dir).entryList(QDir::Files).size() == QDir(seed.path()).entryList(QDir::Files).size());
      // The new recording is still there to be played, and the board answers.
      recorder->setCommand(QStringLiteral("prev"));
      recorder->setCommand(QStringLiteral("play"));
      QVERIFY(peak(listen(500)) > 0.1f);
      QTest::mouseClick(find<tk::Label>(board, "B"), Qt::LeftButton);
      QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("B b"));
      unloadAllWindows();
    }
    QDir::setCurrent(base.path());
    QVERIFY(umount2(QFile::encodeName(dir).constData(), MNT_DETACH) == 0);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
  }

 private:
  QStringList messages_;
};

int main(int argc, char** argv) {
  privateMounts = enterPrivateMounts();
  QApplication app(argc, argv);
  ReadOnlyTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_readonly.moc"
