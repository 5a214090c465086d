// The engine as the program runs it, without the manual output: on a machine with no sound
// card it falls back to its own clock, silently, and everything keeps time.
#include <unistd.h>

#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <csignal>
#include <cstdio>

#include "media/AudioEngine.h"
#include "media/MediaDevice.h"
#include "media/SmallMidi.h"
#include "media/ThreadWatch.h"
#include "support/ProgramDir.h"

class TestHeadless : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();

  void firstOpenStartsTheOutputAndLeavesSignalsAlone();
  void waveKeepsRealTime();
  void tuneReachesItsEndAndStatusGoesOn();
  void recordWithoutInputRecordsNothing();
  void clockRestsWhileNothingSoundsAndWakesForTheNext();

 private:
  QTemporaryFile errors_;
  int savedStderr_ = -1;
};

void TestHeadless::initTestCase() {
  // No sound card, whatever this machine has and whatever the caller's SDL_AUDIODRIVER says
  // (its "dummy" driver would stand in for a card): SDL finds no driver of this name.
  qputenv("SDL_AUDIODRIVER", "tikko-no-sound-card");
  // Whatever the libraries write straight to the terminal lands here.
  QVERIFY(errors_.open());
  std::fflush(stderr);
  savedStderr_ = dup(STDERR_FILENO);
  dup2(errors_.handle(), STDERR_FILENO);
}

void TestHeadless::cleanupTestCase() {
  std::fflush(stderr);
  dup2(savedStderr_, STDERR_FILENO);
  close(savedStderr_);
  errors_.seek(0);
  const QByteArray printed = errors_.readAll();
  QVERIFY2(printed.isEmpty(), printed.constData());
}

void TestHeadless::firstOpenStartsTheOutputAndLeavesSignalsAlone() {
  struct sigaction before{}, after{};
  sigaction(SIGINT, nullptr, &before);
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 100);
  MediaDevice dev;
  dev.setDeviceType(QStringLiteral("WaveAudio"));
  dev.setFileName(dir.file(QStringLiteral("a.WAV")));
  dev.run(QStringLiteral("open"));
  QVERIFY(dev.isOpen());
  sigaction(SIGINT, nullptr, &after);
  QVERIFY(before.sa_handler == after.sa_handler);  // Ctrl+C still reaches the program
  QVERIFY(AudioEngine::instance().periodFrames() >= 128 && AudioEngine::instance().periodFrames() <= 512);
}

void TestHeadless::waveKeepsRealTime() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 400);
  MediaDevice dev;
  dev.setDeviceType(QStringLiteral("WaveAudio"));
  dev.setFileName(dir.file(QStringLiteral("a.WAV")));
  dev.run(QStringLiteral("open"));
  QElapsedTimer clock;
  clock.start();
  dev.run(QStringLiteral("play"));
  QVERIFY(dev.isPlaying());
  QTRY_VERIFY_WITH_TIMEOUT(dev.position() > 0, 5000);
  QTRY_VERIFY_WITH_TIMEOUT(!dev.isPlaying(), 10000);
  QCOMPARE(dev.position(), 400);
  // It took real time, not as fast as the machine could go (a loose bound: never a speed test).
  QVERIFY(clock.elapsed() >= 300);
}

void TestHeadless::tuneReachesItsEndAndStatusGoesOn() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("music1.mid"), smallmidi::tune(1));
  MediaDevice dev;
  dev.setDeviceType(QStringLiteral("Sequencer"));
  dev.setFileName(dir.file(QStringLiteral("music1.mid")));
  dev.run(QStringLiteral("open"));
  QSignalSpy spy(&dev, &MediaDevice::statusTick);
  dev.setListened(true);
  dev.run(QStringLiteral("play"));
  dev.setUpdateInterval(100);
  QTRY_VERIFY_WITH_TIMEOUT(dev.position() == dev.length(), 10000);
  const int seen = int(spy.count());
  QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= seen + 2, 10000);
  QCOMPARE(dev.position(), 500);
}

void TestHeadless::recordWithoutInputRecordsNothing() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("voice.wav"), 440, 300);
  QFile f(dir.file(QStringLiteral("voice.wav")));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray old = f.readAll();
  f.close();
  MediaDevice dev;
  dev.setDeviceType(QStringLiteral("WaveAudio"));
  dev.setFileName(dir.file(QStringLiteral("voice.wav")));
  for (const char* word : {"open", "prev", "record"}) dev.run(QLatin1String(word));
  QTest::qWait(300);
  for (const char* word : {"stop", "save", "prev", "play", "prev"}) dev.run(QLatin1String(word));
  QVERIFY(f.open(QIODevice::ReadOnly));
  if (f.readAll() == old) {
    QCOMPARE(dev.length(), 300);  // no input: the sound is as it was
  } else {
    QVERIFY(dev.length() > 0);  // this machine has a microphone after all
  }
}

void TestHeadless::clockRestsWhileNothingSoundsAndWakesForTheNext() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 200);
  MediaDevice dev;
  dev.setDeviceType(QStringLiteral("WaveAudio"));
  dev.setFileName(dir.file(QStringLiteral("a.WAV")));
  dev.run(QStringLiteral("open"));
  // A sequencer with nothing to play, told again and again to start over (as the board's
  // repeat check does when no tune could be opened), has nothing to wake the clock for.
  MediaDevice empty;
  empty.setDeviceType(QStringLiteral("Sequencer"));
  empty.run(QStringLiteral("open"));
  AudioEngine& engine = AudioEngine::instance();
  for (int round = 0; round < 2; ++round) {
    dev.run(QStringLiteral("play"));
    dev.run(QStringLiteral("prev"));
    QTRY_VERIFY_WITH_TIMEOUT(!dev.isPlaying(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(engine.outputResting(), 10000);
    const long before = threadSwitches("tikko-clock");
    QVERIFY(before >= 0);
    for (int i = 0; i < 10; ++i) {
      for (const char* word : {"stop", "seek", "prev", "play"}) empty.run(QLatin1String(word));
    }
    QTest::qWait(200);  // a clock that kept time would be switched dozens of times meanwhile
    QVERIFY2(threadSwitches("tikko-clock") - before <= 1, qPrintable(QString::number(threadSwitches("tikko-clock") - before)));
  }
}

QTEST_MAIN(TestHeadless)
#include "tst_headless.moc"
