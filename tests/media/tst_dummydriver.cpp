// The engine on SDL's dummy driver, which people choose on machines without sound: sounds
// and tunes run their course, and the engine's threads end when the program leaves.
#include <QSignalSpy>
#include <QTest>

#include "media/AudioEngine.h"
#include "media/MediaDevice.h"
#include "media/Sounds.h"
#include "media/SmallMidi.h"
#include "media/ThreadWatch.h"
#include "support/ProgramDir.h"

namespace {

// The threads the media starts, by the names they carry.
constexpr const char* mediaThreads[] = {"SDLAudio", "tikko-keeper", "tikko-synths", "tikko-decode"};

std::unique_ptr<MediaDevice> openDevice(const char* type, const QString& file) {
  auto dev = std::make_unique<MediaDevice>();
  dev->setDeviceType(QLatin1String(type));
  dev->setFileName(file);
  dev->run(QStringLiteral("open"));
  return dev;
}

// Plays each device from its start and waits until every one has reached its end.
void playToTheEnd(const std::vector<std::unique_ptr<MediaDevice>>& devices) {
  for (const auto& dev : devices) {
    QVERIFY(dev->isOpen());
    dev->run(QStringLiteral("play"));
    dev->run(QStringLiteral("prev"));
  }
  for (const auto& dev : devices) QTRY_VERIFY_WITH_TIMEOUT(!dev->isPlaying(), 15000);
}

}  // namespace

class TestDummyDriver : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { qputenv("SDL_AUDIODRIVER", "dummy"); }
  void soundsAndTunesRunTheirCourse();
  void threadsEndAndSoundsPlayAgainAfter_data();
  void threadsEndAndSoundsPlayAgainAfter();
};

void TestDummyDriver::soundsAndTunesRunTheirCourse() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  dir.writeTone(QStringLiteral("b.WAV"), 660, 200, 48000);
  dir.writeBytes(QStringLiteral("tune.mid"), smallmidi::tune(2));
  std::vector<std::unique_ptr<MediaDevice>> devices;
  devices.push_back(openDevice("WaveAudio", dir.file(QStringLiteral("a.WAV"))));
  devices.push_back(openDevice("WaveAudio", dir.file(QStringLiteral("b.WAV"))));
  devices.push_back(openDevice("Sequencer", dir.file(QStringLiteral("tune.mid"))));
  playToTheEnd(devices);
  if (QTest::currentTestFailed()) return;
  playToTheEnd(devices);
}

void TestDummyDriver::threadsEndAndSoundsPlayAgainAfter_data() {
  QTest::addColumn<bool>("devicesStayOpen");
  // Returning from main, the windows, and with them the devices, are gone first.
  QTest::newRow("devices closed first") << false;
  // exit() from inside a library (the display's connection broke) leaves every window.
  QTest::newRow("devices still open") << true;
}

void TestDummyDriver::threadsEndAndSoundsPlayAgainAfter() {
  QFETCH(bool, devicesStayOpen);
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  dir.writeBytes(QStringLiteral("tune.mid"), smallmidi::tune(1));
  media::Sounds::prefetch({dir.file(QStringLiteral("a.WAV"))});
  std::vector<std::unique_ptr<MediaDevice>> devices;
  devices.push_back(openDevice("WaveAudio", dir.file(QStringLiteral("a.WAV"))));
  devices.push_back(openDevice("Sequencer", dir.file(QStringLiteral("tune.mid"))));
  media::Sounds::prepareTunes();
  playToTheEnd(devices);
  if (QTest::currentTestFailed()) return;
  if (!devicesStayOpen) devices.clear();

  media::Sounds::endThreads();
  // A joined thread may still be listed for a moment: the kernel lets the joiner go on
  // before it has removed the thread's entry.
  for (const char* name : mediaThreads) QTRY_VERIFY2(threadSwitches(name) < 0, name);
  media::Sounds::endThreads();  // twice: nothing more happens

  // Those still open play nothing more, and close as any device does at the end of the test.
  std::vector<std::unique_ptr<MediaDevice>> later;
  later.push_back(openDevice("WaveAudio", dir.file(QStringLiteral("a.WAV"))));
  later.push_back(openDevice("Sequencer", dir.file(QStringLiteral("tune.mid"))));
  QTRY_VERIFY(threadSwitches("SDLAudio") >= 0);  // the card opened anew
  playToTheEnd(later);
}

QTEST_MAIN(TestDummyDriver)
#include "tst_dummydriver.moc"
