// Saves the system refuses, really: a program directory on a read-only file system, which
// stops root too, a full one (no blocks or no inodes left), a voice.wav made read-only. The
// recording cannot be saved; the old file stays and nothing is left beside it, the board and
// the new recording still play, and the recorder tells the grown-up once. The test mounts
// its file systems in a private mount namespace (its own user namespace when not root) and
// skips those rows where the system allows neither.
#include "app/BoardWindow.h"
#include "board/SoundSlots.h"
#include "board/BoardDir.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "platform/MessageBox.h"
#include "support/Heard.h"
#include "support/LogLines.h"
#include "support/Sounds.h"
#include "support/Windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fcntl.h>
#include "support/PrivateMounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool privateMounts = false;

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t modeOf(const QString& path) {
  struct stat s {};
  return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_mode : 0;
}

// Takes every block of the file system that holds `dir`: a file grows until it cannot.
bool fillBlocks(const QString& dir) {
  const int fd = ::open(QFile::encodeName(dir + QStringLiteral("/.filler")).constData(), O_WRONLY | O_CREAT, 0600);
  if (fd < 0) return false;
  const QByteArray block(4096, 'f');
  while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {}
  const bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

// Takes every inode left: empty files until no more can be made.
bool fillInodes(const QString& dir) {
  for (int n = 0; n < 100000; ++n) {
    const int fd = ::open(QFile::encodeName(dir + QStringLiteral("/.filler%1").arg(n)).constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) return errno == ENOSPC;
    ::close(fd);
  }
  return false;
}

// Six seconds of Record, as the child makes them on the panel.
void recordSixSeconds(BoardWindow& board) {
  emit board.slot(recorderSlot)->RecordClick();
  for (int tick = 1; tick <= 6; ++tick) {
    listen(1000);
    emit find<tk::Timer>(board, "Timer1")->Tick();
  }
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
      media::Sounds& sounds = board.sounds();
      QCOMPARE(sounds.record(boardSlot(recorderSlot)), media::SoundResult::Done);
      listen(1000);
      QCOMPARE(sounds.stop(boardSlot(recorderSlot)), media::SoundResult::Done);
      QCOMPARE(sounds.save(boardSlot(recorderSlot)), media::SoundResult::NotWritten);
      QCOMPARE(contents(voice), before);
      QVERIFY(QDir(dir).entryList(QDir::Files).size() == QDir(seed.path()).entryList(QDir::Files).size());
      // The new recording is still there to be played, and the board answers.
      sounds.rewind(boardSlot(recorderSlot));
      QCOMPARE(sounds.play(boardSlot(recorderSlot)), media::SoundResult::Done);
      QVERIFY(peak(listen(500)) > 0.1f);
      QTest::mouseClick(find<tk::Label>(board, "B"), Qt::LeftButton);
      QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("B b"));
      unloadAllWindows();
    }
    QDir::setCurrent(base.path());
    QVERIFY(umount2(QFile::encodeName(dir).constData(), MNT_DETACH) == 0);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
  }

  void failedSaveIsToldOnce_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("why");  // in the log and in the message
    QTest::newRow("voice.wav made read-only") << "read-only file" << "read-only";
    QTest::newRow("no blocks left") << "no blocks" << "No space left on device";
    QTest::newRow("no inodes left") << "no inodes" << "No space left on device";
  }
  // Each failed save is logged with its reason; the grown-up is told once, not at every
  // recording the child makes after it.
  void failedSaveIsToldOnce() {
    QFETCH(QString, fault);
    QFETCH(QString, why);
    const bool full = fault != u"read-only file";
    if (full && !privateMounts) QSKIP("no private mount namespace here");
    BoardDir seed;
    const QStringList seeded = QDir(seed.path()).entryList(QDir::Files);
    QTemporaryDir base;
    const QString dir = base.filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkdir(dir));
    if (full) {
      // Room for the seed and a little more, in blocks or in inodes.
      const QByteArray options = fault == u"no inodes" ? "size=16m,nr_inodes=" + QByteArray::number(seeded.size() + 20)
                                                       : QByteArray("size=4m");
      QVERIFY(mount("tikko-test", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) == 0);
    }
    for (const QString& name : seeded) QVERIFY(QFile::copy(seed.file(name), dir + u'/' + name));
    const QString voice = dir + QStringLiteral("/voice.wav");
    if (fault == u"read-only file") QVERIFY(::chmod(QFile::encodeName(voice).constData(), 0444) == 0);
    if (fault == u"no blocks") QVERIFY(fillBlocks(dir));
    if (fault == u"no inodes") QVERIFY(fillInodes(dir));
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    const QByteArray before = contents(voice);
    const mode_t modeBefore = modeOf(voice);
    QDir::setCurrent(dir);
    messages_.clear();

    {
      LogLines log("tikko.media");
      BoardWindow& board = windows().startUp();
      const int rate = AudioEngine::instance().sampleRate();
      TestAudio::setInput(toneSamples(523, 16000, rate));
      find<QAction>(board, "menrecord")->trigger();
      recordSixSeconds(board);
      recordSixSeconds(board);
      QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("Stop"));
      QCOMPARE(contents(voice), before);
      QCOMPARE(modeOf(voice), modeBefore);
      QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), entries);
      QCOMPARE(messages_.size(), 1);
      QVERIFY2(messages_[0].contains(why) && messages_[0].contains(voice), qPrintable(messages_[0]));
      QCOMPARE(log.lines().filter(why).size(), 2);
      // The recording that could not be saved still plays.
      QCOMPARE(board.sounds().play(boardSlot(recorderSlot)), media::SoundResult::Done);
      QVERIFY(peak(listen(500)) > 0.1f);
      unloadAllWindows();
    }
    QDir::setCurrent(base.path());
    if (full) QVERIFY(umount2(QFile::encodeName(dir).constData(), MNT_DETACH) == 0);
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
