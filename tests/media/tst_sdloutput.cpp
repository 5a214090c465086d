// The engine on a sound card: SDL's disk driver stands in for one, writing what the engine
// sends it to a file and feeding the capture from another.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

#include "media/AudioEngine.h"
#include "media/MediaDevice.h"
#include "media/ThreadWatch.h"
#include "support/Heard.h"
#include "support/ProgramDir.h"
#include "support/Sounds.h"

namespace {

// Drives the audio engine through MediaControl's command words and checks the raw float samples
// that cross SDL's disk driver. The first slot writes the input file and sets the driver's
// environment variables, which must happen before anything opens the device. The tests share one
// engine instance and one output file that keeps growing, so a test looks for its sound in the
// whole file or notes the file's size before playing. Output frames hold two floats, one per
// channel; the recording is compared as a single channel.
constexpr int rate = 48000;

// How many of this process's threads SDL's output devices run.
int sdlOutputThreads() {
  int n = 0;
  for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudioP")) ++n;
  }
  return n;
}

// Gives an empty vector when the file cannot be opened. SDL may still be writing, so a partial
// float at the end is dropped: 11 bytes give two samples.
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
  void cardOpenedAheadIsTheOneThatPlays();
  void playedSoundReachesTheCard();
  void recordingComesFromTheCardsInput();
  void outputRestsWhenQuietAndTheNextSoundIsHeardFromItsStart();
  void outputRestsAfterLoudSoundsOverlapped();

 private:
  void playToneAndHear(const std::function<void()>& opened);

  // Holds the card's input and output files and must outlive every test, as the engine keeps using
  // them between tests.
  QTemporaryDir card_;
  // Kept after it is written to disk, as the reference for the recording.
  std::vector<float> input_;
};

void TestSdlOutput::initTestCase() {
  // Half a second of a 300 Hz tone at the card's input, then silence.
  input_ = toneSamples(300, 500, rate);
  // The added samples are zero: 24000 of tone grow to 144000, three seconds in all.
  input_.resize(std::size_t(rate) * 3);
  QFile in(card_.filePath(QStringLiteral("in.raw")));
  QVERIFY(in.open(QIODevice::WriteOnly));
  in.write(reinterpret_cast<const char*>(input_.data()), qint64(input_.size() * sizeof(float)));
  // Closing flushes the samples, so the driver finds the whole file when it opens it.
  in.close();
  qputenv("SDL_AUDIODRIVER", "disk");
  qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(card_.filePath(QStringLiteral("out.raw"))));
  qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(card_.filePath(QStringLiteral("in.raw"))));
}

// The start-up has the card opened on another thread while its windows are made: the first
// device to open takes that card (one device, no second opening) and is heard on it. A card
// opened ahead and never taken is waited for and closed with the engine.
void TestSdlOutput::cardOpenedAheadIsTheOneThatPlays() {
  AudioEngine& engine = AudioEngine::instance();
  engine.openOutputAhead();
  engine.shutDown();
  QCOMPARE(sdlOutputThreads(), 0);
  engine.openOutputAhead();
  engine.openOutputAhead();  // one opening at a time
  QTRY_COMPARE(sdlOutputThreads(), 1);

  playToneAndHear([] { QCOMPARE(sdlOutputThreads(), 1); });
}

void TestSdlOutput::playedSoundReachesTheCard() {
  playToneAndHear([] {
    QCOMPARE(AudioEngine::instance().sampleRate(), rate);
    QVERIFY(AudioEngine::instance().periodFrames() >= 128 && AudioEngine::instance().periodFrames() <= 512);
  });
}

// Opens a device on a tone, runs `opened`, plays the tone once and finds it in what the card
// wrote.
void TestSdlOutput::playToneAndHear(const std::function<void()>& opened) {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  MediaDevice dev;
  dev.setDeviceType(QStringLiteral("WaveAudio"));
  dev.setFileName(dir.file(QStringLiteral("a.WAV")));
  dev.run(QStringLiteral("open"));
  opened();
  if (QTest::currentTestFailed()) return;
  dev.run(QStringLiteral("play"));
  dev.run(QStringLiteral("prev"));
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
  MediaDevice dev;
  dev.setDeviceType(QStringLiteral("WaveAudio"));
  dev.setFileName(dir.file(QStringLiteral("voice.wav")));
  for (const char* word : {"open", "prev", "record"}) dev.run(QLatin1String(word));
  QTRY_VERIFY_WITH_TIMEOUT(dev.position() >= 800, 10000);
  dev.run(QStringLiteral("stop"));
  dev.run(QStringLiteral("save"));

  const WavContent wav = readWav(dir.file(QStringLiteral("voice.wav")));
  QVERIFY2(wav.error.isEmpty(), qPrintable(wav.error));
  const std::vector<float>& saved = wav.samples;
  QCOMPARE(wav.channels, 1);
  QVERIFY(saved.size() >= std::size_t(rate * 8 / 10));
  for (std::size_t i = 0; i < std::size_t(rate / 2); ++i) {
    if (std::fabs(saved[i] - input_[i]) > 1.0f / 16384) QFAIL(qPrintable(QStringLiteral("sample %1").arg(i)));
  }
}

void TestSdlOutput::outputRestsWhenQuietAndTheNextSoundIsHeardFromItsStart() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300, rate);  // at the card's rate: no resampling
  MediaDevice dev;
  dev.setDeviceType(QStringLiteral("WaveAudio"));
  dev.setFileName(dir.file(QStringLiteral("a.WAV")));
  dev.run(QStringLiteral("open"));
  AudioEngine& engine = AudioEngine::instance();
  QTRY_VERIFY_WITH_TIMEOUT(engine.outputResting(), 30000);  // as below: four seconds of frames
  const long before = threadSwitches("SDLAudioP");
  QVERIFY(before >= 0);
  QTest::qWait(300);  // SDL's thread, when not parked, writes a period every few milliseconds
  QVERIFY2(threadSwitches("SDLAudioP") - before <= 2, qPrintable(QString::number(threadSwitches("SDLAudioP") - before)));

  const QString out = card_.filePath(QStringLiteral("out.raw"));
  const qint64 from = QFile(out).size() / qint64(2 * sizeof(float));
  dev.run(QStringLiteral("play"));
  dev.run(QStringLiteral("prev"));
  QTRY_VERIFY_WITH_TIMEOUT(!dev.isPlaying(), 10000);
  QTRY_VERIFY_WITH_TIMEOUT(QFile(out).size() / qint64(2 * sizeof(float)) > from + rate, 10000);
  const std::vector<float> mix = readFloats(out);

  const std::vector<float> tone = readWav(dir.file(QStringLiteral("a.WAV"))).samples;
  const auto firstSound = [](const float* x, std::size_t n, std::size_t step) {
    std::size_t i = 0;
    while (i < n && x[i * step] == 0.0f) ++i;
    return i;
  };
  const std::size_t toneAt = firstSound(tone.data(), tone.size(), 1);
  const std::size_t mixFrames = mix.size() / 2 - std::size_t(from);
  const std::size_t mixAt = firstSound(mix.data() + 2 * from, mixFrames, 2);
  QVERIFY(mixAt + tone.size() <= mixFrames);
  // Every sample of the sound, from its first, at the mixer's level for one sound (0.8).
  for (std::size_t i = toneAt; i < tone.size(); ++i) {
    const float heard = mix[2 * (std::size_t(from) + mixAt + i - toneAt)];
    if (std::fabs(heard - 0.8f * tone[i]) > 1e-5f) QFAIL(qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(heard)));
  }
}

// Sounds that overlap loud enough to engage the limiter: once they have ended the output
// still comes to rest, as after a single sound.
void TestSdlOutput::outputRestsAfterLoudSoundsOverlapped() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 200, rate);
  std::vector<std::unique_ptr<MediaDevice>> keys;
  for (int i = 0; i < 10; ++i) {
    auto dev = std::make_unique<MediaDevice>();
    dev->setDeviceType(QStringLiteral("WaveAudio"));
    dev->setFileName(dir.file(QStringLiteral("a.WAV")));
    dev->run(QStringLiteral("open"));
    keys.push_back(std::move(dev));
  }
  AudioEngine& engine = AudioEngine::instance();
  for (std::size_t i = 0; i < keys.size(); ++i) {  // a child mashing the keyboard, two keys at a time
    keys[i]->run(QStringLiteral("play"));
    if (i % 2) QTest::qWait(20);
  }
  QVERIFY(!engine.outputResting());
  QTRY_VERIFY_WITH_TIMEOUT(!keys.back()->isPlaying(), 10000);
  // Four quiet seconds of played frames, then the keeper's next look. The disk driver sleeps a
  // period's length between periods, so on a loaded machine four seconds of frames take
  // longer than four seconds: the wait allows for that.
  QTRY_VERIFY_WITH_TIMEOUT(engine.outputResting(), 30000);
}

QTEST_MAIN(TestSdlOutput)
#include "tst_sdloutput.moc"
