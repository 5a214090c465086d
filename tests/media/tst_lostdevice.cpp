// The sound card goes away while a tune plays: SDL's disk driver stands in for a card whose
// writes start failing (a file-size limit on this process), which SDL takes as the device
// gone. The engine's own clock takes over, so sounds run their course as before, unheard.
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

#include "media/AudioEngine.h"
#include "media/MediaDevice.h"
#include "media/SmallMidi.h"
#include "media/ThreadWatch.h"
#include "support/ProgramDir.h"

namespace {

constexpr qint64 bytesPerSecond = 48000 * 2 * sizeof(float);
QStringList logged;

void keepMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg) logged << text;
}

}  // namespace

class TestLostDevice : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void soundsRunTheirCourseAfterTheCardIsGone();

 private:
  QString card() const { return card_.filePath(QStringLiteral("out.raw")); }
  void limitFileSize(rlim_t bytes);

  QTemporaryDir card_;
  QTemporaryDir errDir_;
  rlimit fileSize_{};
  int stderrCopy_ = -1;
};

void TestLostDevice::initTestCase() {
  qputenv("SDL_AUDIODRIVER", "disk");
  qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(card()));
  // A write past the limit then fails with EFBIG instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &fileSize_), 0);
  qInstallMessageHandler(keepMessage);
  // Whatever the libraries print straight to the terminal is caught too.
  std::fflush(stderr);
  stderrCopy_ = dup(STDERR_FILENO);
  QFile err(errDir_.filePath(QStringLiteral("stderr")));
  QVERIFY(err.open(QIODevice::WriteOnly));
  err.close();
  std::FILE* to = std::fopen(QFile::encodeName(err.fileName()).constData(), "w");
  QVERIFY(to);
  dup2(fileno(to), STDERR_FILENO);
  std::fclose(to);
}

void TestLostDevice::cleanupTestCase() {
  setrlimit(RLIMIT_FSIZE, &fileSize_);
  std::fflush(stderr);
  if (stderrCopy_ >= 0) dup2(stderrCopy_, STDERR_FILENO);
  qInstallMessageHandler(nullptr);
  QFile err(errDir_.filePath(QStringLiteral("stderr")));
  QVERIFY(err.open(QIODevice::ReadOnly));
  const QByteArray printed = err.readAll();
  QVERIFY2(printed.isEmpty(), printed.constData());
}

void TestLostDevice::limitFileSize(rlim_t bytes) {
  rlimit limit = fileSize_;
  limit.rlim_cur = bytes;
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

void TestLostDevice::soundsRunTheirCourseAfterTheCardIsGone() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("tune.mid"), smallmidi::tune(8));  // 4 s
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  MediaDevice tune;
  tune.setDeviceType(QStringLiteral("Sequencer"));
  tune.setFileName(dir.file(QStringLiteral("tune.mid")));
  tune.run(QStringLiteral("open"));
  tune.setUpdateInterval(100);
  QSignalSpy ticks(&tune, &MediaDevice::statusTick);
  tune.setListened(true);
  MediaDevice wave;
  wave.setDeviceType(QStringLiteral("WaveAudio"));
  wave.setFileName(dir.file(QStringLiteral("a.WAV")));
  wave.run(QStringLiteral("open"));
  QVERIFY(tune.isOpen() && wave.isOpen());

  AudioEngine& engine = AudioEngine::instance();
  // About half a second more of the tune fits on the card; then its writes fail.
  const rlim_t limit = rlim_t(QFile(card()).size() + bytesPerSecond / 2);
  limitFileSize(limit);
  tune.run(QStringLiteral("play"));
  QVERIFY(threadSwitches("SDLAudioP") >= 0);
  // SDL 2 goes on calling a lost device's callback, paced by whole milliseconds, and never
  // writes to the device again; the engine lets go of it and takes up its own clock.
  QTRY_VERIFY_WITH_TIMEOUT(threadSwitches("SDLAudioP") < 0, 10000);
  QVERIFY(threadSwitches("tikko-keeper") < 0);
  QVERIFY(threadSwitches("tikko-clock") >= 0);
  const qint64 cardSize = QFile(card()).size();
  QCOMPARE(cardSize, qint64(limit));
  setrlimit(RLIMIT_FSIZE, &fileSize_);
  const int lostAt = tune.position();
  QVERIFY(lostAt < tune.length());
  const int ticksAt = int(ticks.count());

  // The tune moves on and ends; the status keeps coming, also after its end.
  QTRY_VERIFY_WITH_TIMEOUT(tune.position() > lostAt + 300, 10000);
  QTRY_VERIFY_WITH_TIMEOUT(tune.position() == tune.length(), 15000);
  QVERIFY(!tune.isPlaying());
  QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= ticksAt + 5, 10000);

  // A wave sound plays whole and leaves its device at the start.
  wave.run(QStringLiteral("play"));
  wave.run(QStringLiteral("prev"));
  QCOMPARE(wave.position(), 0);
  QVERIFY(wave.isPlaying());
  QTRY_VERIFY_WITH_TIMEOUT(!wave.isPlaying(), 10000);
  QCOMPARE(wave.position(), 0);
  // The card heard nothing after it went.
  QCOMPARE(QFile(card()).size(), cardSize);

  tune.run(QStringLiteral("close"));
  wave.run(QStringLiteral("close"));
  QTRY_VERIFY_WITH_TIMEOUT(engine.outputResting(), 10000);  // and the clock rests when all is quiet
  QVERIFY2(logged.isEmpty(), qPrintable(logged.join(u'\n')));
}

QTEST_MAIN(TestLostDevice)
#include "tst_lostdevice.moc"
