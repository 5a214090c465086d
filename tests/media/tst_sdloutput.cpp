// The engine on a sound card: SDL's disk driver stands in for one, writing what the engine
// sends it to a file and feeding the capture from another.
#include <sndfile.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "media/AudioEngine.h"
#include "media/MediaControl.h"
#include "support/Heard.h"
#include "support/ProgramDir.h"

namespace {

constexpr int rate = 48000;

std::vector<float> readFloats(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  std::vector<float> out(std::size_t(bytes.size()) / sizeof(float));
  std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(float));
  return out;
}

}  // namespace

class TestSdlOutput : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void playedSoundReachesTheCard();
  void recordingComesFromTheCardsInput();

 private:
  QTemporaryDir card_;
  std::vector<float> input_;
};

void TestSdlOutput::initTestCase() {
  // Half a second of a 300 Hz tone at the card's input, then silence.
  input_.resize(std::size_t(rate) * 3);
  for (std::size_t i = 0; i < std::size_t(rate / 2); ++i) input_[i] = 0.5f * float(std::sin(2 * M_PI * 300 * double(i) / rate));
  QFile in(card_.filePath(QStringLiteral("in.raw")));
  QVERIFY(in.open(QIODevice::WriteOnly));
  in.write(reinterpret_cast<const char*>(input_.data()), qint64(input_.size() * sizeof(float)));
  in.close();
  qputenv("SDL_AUDIODRIVER", "disk");
  qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(card_.filePath(QStringLiteral("out.raw"))));
  qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(card_.filePath(QStringLiteral("in.raw"))));
}

void TestSdlOutput::playedSoundReachesTheCard() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  MediaControl dev;
  dev.setDeviceType(QStringLiteral("WaveAudio"));
  dev.setFileName(dir.file(QStringLiteral("a.WAV")));
  dev.setCommand(QStringLiteral("open"));
  QCOMPARE(AudioEngine::instance().sampleRate(), rate);
  QVERIFY(AudioEngine::instance().periodFrames() >= 256 && AudioEngine::instance().periodFrames() <= 512);
  dev.setCommand(QStringLiteral("play"));
  dev.setCommand(QStringLiteral("prev"));
  QTRY_VERIFY_WITH_TIMEOUT(!dev.isPlaying(), 10000);
  const QString out = card_.filePath(QStringLiteral("out.raw"));
  const qint64 played = QFile(out).size();
  QTRY_VERIFY_WITH_TIMEOUT(QFile(out).size() > played + 4 * rate, 10000);  // the rest has been written
  const Match heard = findSound(readFloats(out), rate, dir.file(QStringLiteral("a.WAV")));
  QVERIFY2(heard.found, qPrintable(QString::number(heard.score)));
}

void TestSdlOutput::recordingComesFromTheCardsInput() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("voice.wav"), 660, 300);
  MediaControl dev;
  dev.setDeviceType(QStringLiteral("WaveAudio"));
  dev.setFileName(dir.file(QStringLiteral("voice.wav")));
  for (const char* word : {"open", "prev", "record"}) dev.setCommand(QLatin1String(word));
  QTRY_VERIFY_WITH_TIMEOUT(dev.position() >= 800, 10000);
  dev.setCommand(QStringLiteral("stop"));
  dev.setCommand(QStringLiteral("save"));

  SF_INFO info{};
  SNDFILE* f = sf_open(QFile::encodeName(dir.file(QStringLiteral("voice.wav"))).constData(), SFM_READ, &info);
  QVERIFY(f);
  std::vector<float> saved(std::size_t(info.frames));
  sf_readf_float(f, saved.data(), info.frames);
  sf_close(f);
  QCOMPARE(info.channels, 1);
  QVERIFY(saved.size() >= std::size_t(rate * 8 / 10));
  for (std::size_t i = 0; i < std::size_t(rate / 2); ++i) {
    if (std::fabs(saved[i] - input_[i]) > 1.0f / 16384) QFAIL(qPrintable(QStringLiteral("sample %1").arg(i)));
  }
}

QTEST_MAIN(TestSdlOutput)
#include "tst_sdloutput.moc"
