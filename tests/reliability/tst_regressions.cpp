// Faults found by fuzzing and random use, kept so that they stay fixed.
#include "media/AudioEngine.h"
#include "media/MediaControl.h"

#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

class RegressionsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { AudioEngine::useManualOutput(); }

  // Qt guards connections with a pool of locks shared by address. Destroying a receiver of
  // StatusUpdate held the device's lock when the device asked Qt about its receivers, and
  // the program hung whenever the two shared a lock (it did at the monkey's exit). Many
  // receivers at many addresses make sure some share one; a hang fails by timeout.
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
