// Faults found by fuzzing and random use, kept so that they stay fixed.
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "media/Clip.h"
#include "toolkit/MediaControl.h"
#include "support/ProgramDir.h"

#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

class RegressionsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { TestAudio::useManualOutput(); }

  // Qt guards connections with a pool of locks shared by address. Destroying a receiver of
  // StatusUpdate held the device's lock when the device asked Qt about its receivers, and
  // the program hung whenever the two shared a lock (it did at the monkey's exit). Many
  // receivers at many addresses make sure some share one; a hang fails by timeout.
  // A wave file of a few hertz made a few kilobytes into ten minutes at the output rate: 30
  // million frames to filter at open. Such rates are refused; the lowest real ones play.
  void sampleRates_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("opens");
    QTest::newRow("eleven hertz") << 11 << false;
    QTest::newRow("just under a thousand") << 999 << false;
    QTest::newRow("a thousand") << 1000 << true;
    QTest::newRow("telephone") << 8000 << true;
  }
  void sampleRates() {
    QFETCH(int, rate);
    QFETCH(bool, opens);
    ProgramDir dir(ProgramDir::Seed::Empty);
    dir.writeTone(QStringLiteral("a.WAV"), 100, 7000 * 1000 / rate, rate);  // 7000 frames
    QString error;
    const auto clip = media::loadClip(dir.file(QStringLiteral("a.WAV")), 48000, &error);
    QCOMPARE(clip != nullptr, opens);
    if (!opens) QVERIFY2(error.startsWith(QLatin1String("wav: ")), qPrintable(error));
  }

  void destroyingReceiversNeverHangs() {
    MediaControl device;
    device.setDeviceType(QStringLiteral("Sequencer"));
    device.setCommand(QStringLiteral("open"));
    device.setUpdateInterval(10);
    const auto* timer = device.findChild<QTimer*>(QStringLiteral("StatusTimer"));
    QVERIFY(timer);
    for (int round = 0; round < 4; ++round) {
      std::vector<std::unique_ptr<QObject>> receivers;
      for (int i = 0; i < 400; ++i) {
        receivers.push_back(std::make_unique<QObject>());
        connect(&device, &MediaControl::StatusUpdate, receivers.back().get(), [] {});
      }
      QVERIFY(timer->isActive());
      receivers.clear();
      // Once nobody listens, the timer stops.
      QTRY_VERIFY(!timer->isActive());
    }
  }
};

QTEST_MAIN(RegressionsTest)
#include "tst_regressions.moc"
