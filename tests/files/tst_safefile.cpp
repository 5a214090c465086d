// The one rule for the program directory's files: what is read is a regular file within its
// limit, at once, whatever sits at the name; a save replaces the name and nothing behind it.
#include "files/SafeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 limit = 1000;

enum class Made { Bytes, Fifo, Directory, Link, Missing };

}  // namespace

class TestSafeFile : public QObject {
  Q_OBJECT

 private slots:
  void read_data();
  void read();
  void replaceLeavesNothingBehind_data();
  void replaceLeavesNothingBehind();
  void replaceKeepsAReadOnlyFile_data();
  void replaceKeepsAReadOnlyFile();
};

void TestSafeFile::read_data() {
  QTest::addColumn<Made>("made");
  QTest::addColumn<QString>("target");  // a link's target, or the bytes' count
  QTest::addColumn<bool>("readable");
  QTest::addColumn<qint64>("bytes");
  QTest::newRow("empty file") << Made::Bytes << QStringLiteral("0") << true << qint64(0);
  QTest::newRow("as large as allowed") << Made::Bytes << QString::number(limit) << true << limit;
  QTest::newRow("one byte too large") << Made::Bytes << QString::number(limit + 1) << false << qint64(0);
  QTest::newRow("FIFO") << Made::Fifo << QString() << false << qint64(0);
  QTest::newRow("directory") << Made::Directory << QString() << false << qint64(0);
  QTest::newRow("missing") << Made::Missing << QString() << false << qint64(0);
  QTest::newRow("link to /dev/zero") << Made::Link << QStringLiteral("/dev/zero") << false << qint64(0);
  QTest::newRow("link to /dev/null") << Made::Link << QStringLiteral("/dev/null") << false << qint64(0);
  // Files of /proc say they are empty and then give more than the limit.
  QTest::newRow("link to a file that lies about its size")
      << Made::Link << QStringLiteral("/proc/self/maps") << false << qint64(0);
  QTest::newRow("link to a regular file") << Made::Link << QStringLiteral("regular") << true << qint64(10);
}

void TestSafeFile::read() {
  QFETCH(Made, made);
  QFETCH(QString, target);
  QFETCH(bool, readable);
  QFETCH(qint64, bytes);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("file"));
  {
    QFile regular(dir.filePath(QStringLiteral("regular")));
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.write(QByteArray(10, 'r'));
  }
  switch (made) {
    case Made::Bytes: {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(target.toInt(), 'x'));
      break;
    }
    case Made::Fifo: QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0); break;
    case Made::Directory: QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("file"))); break;
    case Made::Link: QVERIFY(QFile::link(target.startsWith(u'/') ? target : dir.filePath(target), path)); break;
    case Made::Missing: break;
  }
  QElapsedTimer clock;
  clock.start();
  QString error;
  const auto read = files::readRegularFile(path, limit, &error);
  QVERIFY(clock.elapsed() < 1000);
  QCOMPARE(read.has_value(), readable);
  if (readable) {
    QCOMPARE(qint64(read->size()), bytes);
    QVERIFY(error.isEmpty());
  } else {
    QVERIFY2(error.startsWith(QLatin1String("file: ")) && error.endsWith(path), qPrintable(error));
  }
}

// A save that cannot be finished leaves the name as it was and no temporary file: the
// folder is gone, or the name is a folder the rename cannot replace.
void TestSafeFile::replaceLeavesNothingBehind_data() {
  QTest::addColumn<bool>("targetIsFolder");
  QTest::newRow("a folder at the name") << true;
  QTest::newRow("a file at the name") << false;
}

void TestSafeFile::replaceLeavesNothingBehind() {
  QFETCH(bool, targetIsFolder);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("voice.wav"));
  if (targetIsFolder) QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("voice.wav")));
  QString error;
  QCOMPARE(files::replaceFile(path, "RIFF new", &error), !targetIsFolder);
  QCOMPARE(error.isEmpty(), !targetIsFolder);
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
           QStringList{QStringLiteral("voice.wav")});
  QCOMPARE(QFileInfo(path).isDir(), targetIsFolder);
  QVERIFY(!files::replaceFile(dir.filePath(QStringLiteral("gone/voice.wav")), "RIFF", &error));
}

// A file that may not be written is kept, mode and all, as an editor keeps it; the superuser
// too keeps one that nobody may write. What may be written is replaced.
void TestSafeFile::replaceKeepsAReadOnlyFile_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("throughLink");  // the name is a link to the file
  QTest::addColumn<bool>("replaced");
  QTest::newRow("read-only for everyone") << 0444 << false << false;
  QTest::newRow("read-only for its owner alone") << 0400 << false << false;
  QTest::newRow("a link to a read-only file") << 0444 << true << false;
  QTest::newRow("writable by its owner") << 0644 << false << true;
}

void TestSafeFile::replaceKeepsAReadOnlyFile() {
  QFETCH(int, mode);
  QFETCH(bool, throughLink);
  QFETCH(bool, replaced);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("kept.wav"));
  const QString path = throughLink ? dir.filePath(QStringLiteral("voice.wav")) : file;
  {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("RIFF old") == 8);
  }
  QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
  if (throughLink) QVERIFY(QFile::link(file, path));
  QString error;
  QCOMPARE(files::replaceFile(path, "RIFF new", &error), replaced);
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), replaced ? QByteArray("RIFF new") : QByteArray("RIFF old"));
  if (replaced) return;
  QCOMPARE(error, QStringLiteral("file: read-only: ") + path);
  struct stat seen {};
  QCOMPARE(::lstat(QFile::encodeName(path).constData(), &seen), 0);
  QCOMPARE(S_ISLNK(seen.st_mode), throughLink);
  QCOMPARE(::stat(QFile::encodeName(file).constData(), &seen), 0);
  QCOMPARE(int(seen.st_mode & 07777), mode);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), throughLink ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
