// The multimedia device on the real engine: real files decoded and mixed, heard through the
// manual output.
#include <QSignalSpy>
#include <QTest>

#include "media/AudioEngine.h"
#include "media/MediaControl.h"
#include "support/Heard.h"
#include "support/ProgramDir.h"

namespace {

constexpr int rate = 48000;

std::vector<float> pullMs(int ms) { return AudioEngine::instance().pull(rate * ms / 1000); }

void append(std::vector<float>& to, const std::vector<float>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// A wave device opened on `file` in `dir`, as the windows prepare theirs.
std::unique_ptr<MediaControl> waveDevice(const ProgramDir& dir, const QString& file) {
  auto d = std::make_unique<MediaControl>();
  d->setTabStop(false);
  d->setNotify(false);
  d->setWait(true);
  d->setShareable(false);
  d->setDeviceType(QStringLiteral("WaveAudio"));
  d->setFileName(dir.file(file));
  d->setCommand(QStringLiteral("Open"));
  return d;
}

}  // namespace

class TestMediaControl : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { AudioEngine::useManualOutput(rate, 256); }
  void cleanup() { pullMs(200); }  // let whatever still plays finish

  void waveIsHeardInTheMix();
  void playPrevPlayIsHeardTwiceFromTheStart();
  void twoDevicesPlayTogether();
};

void TestMediaControl::waveIsHeardInTheMix() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  dir.writeTone(QStringLiteral("b.WAV"), 660, 300);
  auto dev = waveDevice(dir, QStringLiteral("a.WAV"));
  QVERIFY(dev->isOpen());
  QCOMPARE(dev->length(), 300);

  std::vector<float> mix = pullMs(40);
  dev->setCommand(QStringLiteral("play"));
  dev->setCommand(QStringLiteral("prev"));
  append(mix, pullMs(500));

  const Match heard = findSound(mix, rate, dir.file(QStringLiteral("a.WAV")));
  QVERIFY2(heard.found, qPrintable(QString::number(heard.score)));
  QVERIFY(std::abs(heard.frame - rate * 40 / 1000) < 256);
  QCOMPARE(countSound(mix, rate, dir.file(QStringLiteral("a.WAV"))), 1);
  QVERIFY(!findSound(mix, rate, dir.file(QStringLiteral("b.WAV"))).found);
  QVERIFY(!findSound(pullMs(300), rate, dir.file(QStringLiteral("a.WAV"))).found);
  QCOMPARE(dev->position(), 0);
}

void TestMediaControl::playPrevPlayIsHeardTwiceFromTheStart() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("b.WAV"), 523, 300);
  auto dev = waveDevice(dir, QStringLiteral("b.WAV"));
  std::vector<float> mix;
  dev->setCommand(QStringLiteral("play"));
  dev->setCommand(QStringLiteral("prev"));
  append(mix, pullMs(400));
  dev->setCommand(QStringLiteral("play"));
  dev->setCommand(QStringLiteral("prev"));
  append(mix, pullMs(400));
  QCOMPARE(countSound(mix, rate, dir.file(QStringLiteral("b.WAV"))), 2);
}

void TestMediaControl::twoDevicesPlayTogether() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  dir.writeTone(QStringLiteral("b.WAV"), 700, 300);
  auto a = waveDevice(dir, QStringLiteral("a.WAV"));
  auto b = waveDevice(dir, QStringLiteral("b.WAV"));
  a->setCommand(QStringLiteral("play"));
  b->setCommand(QStringLiteral("play"));
  const std::vector<float> mix = pullMs(400);
  QVERIFY(findSound(mix, rate, dir.file(QStringLiteral("a.WAV"))).score > 0.6);
  QVERIFY(findSound(mix, rate, dir.file(QStringLiteral("b.WAV"))).score > 0.6);
  QVERIFY(peak(mix) < 1.0f);
}

QTEST_MAIN(TestMediaControl)
#include "tst_mediacontrol.moc"
