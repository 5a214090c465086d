// The multimedia device on the real engine: real files decoded and mixed, heard through the
// manual output, and through the clock that rests while nothing sounds.
#include <sndfile.h>
#include <sys/resource.h>

#include <unistd.h>

#include <QDir>
#include <QTemporaryFile>
#include <QtEndian>
#include <QFile>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <QSignalSpy>
#include <QAbstractButton>
#include <QLoggingCategory>
#include <QTimer>
#include <QTest>

#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "toolkit/MediaControl.h"
#include "media/Sounds.h"
#include "support/Heard.h"
#include "support/ProgramDir.h"
#include "support/Sounds.h"
#include "media/SmallMidi.h"

namespace {

constexpr int rate = 48000;

std::vector<float> pullMs(int ms) { return TestAudio::pull(rate * ms / 1000); }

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

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A recorder device as the board has one: opened on its file, then "prev", "record".
std::unique_ptr<MediaControl> recordMs(const ProgramDir& dir, const QString& file, int ms) {
  auto dev = waveDevice(dir, file);
  dev->setCommand(QStringLiteral("prev"));
  dev->setCommand(QStringLiteral("record"));
  pullMs(ms);
  dev->setCommand(QStringLiteral("stop"));
  return dev;
}

// Catches what would reach the terminal while it lives: Qt messages, and whatever a library
// writes straight to stderr.
class Quiet {
 public:
  Quiet() {
    file_.open();
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_.handle(), STDERR_FILENO);
    messages().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
      messages() << m;
    });
  }
  ~Quiet() { restore(); }
  QString printed() {
    restore();
    file_.seek(0);
    return QString::fromLocal8Bit(file_.readAll()) + messages().join(QLatin1Char('\n'));
  }

 private:
  static QStringList& messages() {
    static QStringList list;
    return list;
  }
  void restore() {
    if (saved_ < 0) return;
    qInstallMessageHandler(previous_);
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  int saved_ = -1;
  QtMessageHandler previous_ = nullptr;
};

// While it lives, the engine's log is on and its lines are kept; what else Qt logs is not.
class MediaLogLines {
 public:
  MediaLogLines() {
    lines().clear();
    QLoggingCategory::setFilterRules(QStringLiteral("tikko.media.warning=true"));
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& m) {
      if (context.category && qstrcmp(context.category, "tikko.media") == 0) lines() << m;
    });
  }
  ~MediaLogLines() {
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules(QString());
  }
  static QStringList& lines() {
    static QStringList list;
    return list;
  }

 private:
  QtMessageHandler previous_ = nullptr;
};

QByteArray wavHeader(int channels, int sampleRate, int dataBytes) {
  QByteArray h;
  const auto u32 = [&](quint32 x) { char b[4]; qToLittleEndian(x, b); h.append(b, 4); };
  const auto u16 = [&](quint16 x) { char b[2]; qToLittleEndian(x, b); h.append(b, 2); };
  h.append("RIFF");
  u32(quint32(36 + dataBytes));
  h.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(quint16(channels));
  u32(quint32(sampleRate));
  u32(quint32(sampleRate * channels * 2));
  u16(quint16(channels * 2));
  u16(16);
  h.append("data");
  u32(quint32(dataBytes));
  return h;
}

std::unique_ptr<MediaControl> sequencer(const QString& path) {
  auto d = std::make_unique<MediaControl>();
  d->setDeviceType(QStringLiteral("Sequencer"));
  d->setFileName(path);
  d->setCommand(QStringLiteral("open"));
  return d;
}

// Where a device stands before and after a command, in the state x command table.
enum class Pos { Same, Start, End };

struct Expect {
  bool open;
  bool playing;
  bool recording;
  Pos pos;
};

bool haveSoundFont() {
  return QFile::exists(QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")) ||
         QFile::exists(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"));
}

// Each state of the table is made on one of the two outputs that tests listen to.
enum class Listen { EveryFrame, RestingClock };

}  // namespace

Q_DECLARE_METATYPE(Expect)
Q_DECLARE_METATYPE(Listen)

class TestMediaControl : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { TestAudio::useManualOutput(rate, 256); }
  void init() { TestAudio::useManualOutput(rate, 256); }  // also after a row on the resting clock
  void cleanup() { pullMs(200); }  // let whatever still plays finish

  void waveIsHeardInTheMix();
  void soundAtAnotherRateIsConvertedCleanly_data();
  void soundAtAnotherRateIsConvertedCleanly();
  void playPrevPlayIsHeardTwiceFromTheStart();
  void soundsPlayTogetherBelowFullScale();
  void loudChannelOfAStereoSoundIsHeldBelowFullScale_data();
  void loudChannelOfAStereoSoundIsHeldBelowFullScale();
  void stopKeepsThePositionAndPlayGoesOn();
  void everyCommandInEveryState_data();
  void everyCommandInEveryState();
  void playWhilePlayingGoesOnUnbroken();
  void tuneSentBackToItsStartLosesTheNotesThatSounded();

  void tuneAdvancesToItsLengthAndStaysThere();
  void statusUpdateOnlyWhileConnectedAndOpen();
  void tuneIsHeardAndStopsWhenStopped();
  void switchedTunesStartFromSilence();
  void barRaisesClicksAndHonoursRecordEnabled();

  void recordFromTheInputAndSave();
  void recordAgainStartsAgainAndKeepsWhatWasBefore();
  void longRecordingKeepsEverySecond();
  void failedSaveRaisesNothingAndKeepsTheOldFile_data();
  void failedSaveRaisesNothingAndKeepsTheOldFile();

  void badFilesFailToOpenQuietly_data();
  void badFilesFailToOpenQuietly();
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

void TestMediaControl::soundAtAnotherRateIsConvertedCleanly_data() {
  QTest::addColumn<int>("fileRate");
  QTest::newRow("22050 Hz, as espeak-ng writes") << 22050;
  QTest::newRow("44100 Hz") << 44100;
  QTest::newRow("48000 Hz, the mix's own") << 48000;
}

// What is mixed is the file's tone at the mix's rate, within the 16-bit file's own noise:
// the conversion and the way decoded sounds are kept add nothing audible (a 16-bit file at
// the mix's rate comes out at -93 dB, at 22050 Hz the conversion reaches -77 dB).
void TestMediaControl::soundAtAnotherRateIsConvertedCleanly() {
  QFETCH(int, fileRate);
  constexpr double hz = 1000;
  constexpr int ms = 300;
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), hz, ms, fileRate);
  auto dev = waveDevice(dir, QStringLiteral("a.WAV"));
  dev->setCommand(QStringLiteral("play"));
  const std::vector<float> mix = pullMs(ms + 20);
  // The tone as written (20000 of 32768, faded in and out over 200 of the file's samples),
  // at the mixer's level for one sound, away from the fades.
  const int fileFrames = fileRate * ms / 1000;
  double error = 0, signal = 0;
  for (int i = rate * 20 / 1000; i < rate * (ms - 20) / 1000; ++i) {
    const double t = double(i) / rate;
    const double at = t * fileRate;
    const double fade = std::min({1.0, at / 200.0, (fileFrames - 1 - at) / 200.0});
    const double want = 0.8 * 20000.0 / 32768.0 * fade * std::sin(2 * M_PI * hz * t);
    const double heard = mix[std::size_t(2 * i)];
    error += (heard - want) * (heard - want);
    signal += want * want;
  }
  const double db = 10 * std::log10(error / signal);
  QVERIFY2(db < -75, qPrintable(QStringLiteral("error %1 dB").arg(db)));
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

void TestMediaControl::soundsPlayTogetherBelowFullScale() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  dir.writeTone(QStringLiteral("b.WAV"), 700, 300);
  auto a = waveDevice(dir, QStringLiteral("a.WAV"));
  auto b = waveDevice(dir, QStringLiteral("b.WAV"));
  a->setCommand(QStringLiteral("play"));
  b->setCommand(QStringLiteral("play"));
  std::vector<float> mix = pullMs(400);
  QVERIFY(findSound(mix, rate, dir.file(QStringLiteral("a.WAV"))).score > 0.6);
  QVERIFY(findSound(mix, rate, dir.file(QStringLiteral("b.WAV"))).score > 0.6);

  // Eight loud copies in phase would reach five times full scale: the limiter holds them
  // below it, and what comes out is still the sound, not a clipped square.
  std::vector<std::unique_ptr<MediaControl>> loud;
  for (int i = 0; i < 8; ++i) loud.push_back(waveDevice(dir, QStringLiteral("a.WAV")));
  for (auto& d : loud) d->setCommand(QStringLiteral("play"));
  mix = pullMs(400);
  QVERIFY2(peak(mix) <= 0.9501f, qPrintable(QString::number(peak(mix))));
  QVERIFY(peak(mix) > 0.5f);
  QVERIFY(findSound(mix, rate, dir.file(QStringLiteral("a.WAV"))).score > 0.95);
  // Once they are over, the limiter gives the gain back whole and the output rests again.
  TestAudio::useRestingOutput(rate, 256);
  pullMs(2000);
  QVERIFY(AudioEngine::instance().outputResting());
}

void TestMediaControl::loudChannelOfAStereoSoundIsHeldBelowFullScale_data() {
  QTest::addColumn<int>("loudChannel");
  QTest::newRow("right channel alone loud") << 1;
  QTest::newRow("left channel alone loud") << 0;
}

// A parent's own recording may be stereo with one side far louder: the limiter holds the
// loud side below full scale, and takes the quiet side down with it, not past it.
void TestMediaControl::loudChannelOfAStereoSoundIsHeldBelowFullScale() {
  QFETCH(int, loudChannel);
  ProgramDir dir(ProgramDir::Seed::Empty);
  const std::vector<float> tone = toneSamples(440, 300, rate, 0.9f, 200);
  std::vector<float> stereo(2 * tone.size());
  for (std::size_t i = 0; i < tone.size(); ++i) {
    stereo[2 * i + std::size_t(loudChannel)] = tone[i];
    stereo[2 * i + std::size_t(1 - loudChannel)] = tone[i] / 20;
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(QFile::encodeName(dir.file(QStringLiteral("s.WAV"))).constData(), SFM_WRITE, &info);
  QVERIFY(file);
  QCOMPARE(sf_writef_float(file, stereo.data(), sf_count_t(tone.size())), sf_count_t(tone.size()));
  sf_close(file);

  // Three copies at once: 2.2 times full scale on the loud side before the limiter.
  std::vector<std::unique_ptr<MediaControl>> copies;
  for (int i = 0; i < 3; ++i) copies.push_back(waveDevice(dir, QStringLiteral("s.WAV")));
  for (auto& d : copies) d->setCommand(QStringLiteral("play"));
  const std::vector<float> mix = pullMs(400);
  float loud = 0, quiet = 0;
  for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
    loud = std::max(loud, std::fabs(mix[i + std::size_t(loudChannel)]));
    quiet = std::max(quiet, std::fabs(mix[i + std::size_t(1 - loudChannel)]));
  }
  QVERIFY2(loud <= 0.9501f && loud > 0.5f, qPrintable(QString::number(loud)));
  QVERIFY2(quiet <= loud / 19, qPrintable(QStringLiteral("%1 beside %2").arg(quiet).arg(loud)));
}

void TestMediaControl::stopKeepsThePositionAndPlayGoesOn() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 600);
  auto dev = waveDevice(dir, QStringLiteral("a.WAV"));
  dev->setCommand(QStringLiteral("PLAY"));
  pullMs(200);
  QVERIFY(dev->isPlaying());
  QCOMPARE(dev->position(), 200);
  dev->setCommand(QStringLiteral("Stop"));
  QVERIFY(!dev->isPlaying());
  const std::vector<float> quiet = pullMs(100);
  QVERIFY(peak(std::vector<float>(quiet.begin() + 2 * 480, quiet.end())) == 0.0f);  // faded within 10 ms
  QCOMPARE(dev->position(), 200);
  dev->setCommand(QStringLiteral("play"));
  // It goes on at its own level, faded in over a few milliseconds: no click.
  const float resumed = peak(pullMs(100));
  QVERIFY2(resumed > 0.45f && resumed < 0.5f, qPrintable(QString::number(resumed)));
  pullMs(400);
  QCOMPARE(dev->position(), 600);  // played to its end, and stands there
  QVERIFY(!dev->isPlaying());
  dev->setCommand(QStringLiteral("play"));  // nothing left to play
  QVERIFY(!dev->isPlaying());
  QCOMPARE(peak(pullMs(50)), 0.0f);
}

void TestMediaControl::everyCommandInEveryState_data() {
  // Each state is made on a 300 ms wave or a 1000 ms tune; playing and recording states have
  // run 100 ms.
  QTest::addColumn<QString>("state");
  QTest::addColumn<QString>("command");
  QTest::addColumn<Expect>("expect");
  QTest::addColumn<Listen>("output");
  constexpr Expect closed{false, false, false, Pos::Start};
  struct Row {
    const char* state;
    bool open, playing, recording;  // before the command
    bool atEnd;
    bool hasSound;  // open with something to play
    bool wave;      // an open wave device, which can record
    bool canOpen;   // "open" would succeed
  };
  const Row states[] = {
      {"never opened", false, false, false, false, false, false, true},
      {"failed to open", false, false, false, false, false, false, false},
      {"closed", false, false, false, false, false, false, true},
      {"wave at start", true, false, false, false, true, true, true},
      {"wave playing", true, true, false, false, true, true, true},
      {"wave stopped midway", true, false, false, false, true, true, true},
      {"wave played to the end", true, false, false, true, true, true, true},
      {"wave recording", true, false, true, false, true, true, true},
      {"sequencer without tune", true, false, false, false, false, false, true},
      {"tune paused", true, false, false, false, true, false, true},
      {"tune playing", true, true, false, false, true, false, true},
      {"tune at its end", true, false, false, true, true, false, true},
  };
  for (const Row& r : states) {
    const QString st = QLatin1String(r.state);
    const auto row = [&](const char* cmd, Expect e) {
      QTest::addRow("%s / %s", r.state, cmd) << st << QString::fromLatin1(cmd) << e << Listen::EveryFrame;
      QTest::addRow("%s / %s, resting clock", r.state, cmd) << st << QString::fromLatin1(cmd) << e << Listen::RestingClock;
    };
    const Pos here = r.atEnd ? Pos::End : Pos::Same;
    const bool canPlay = r.hasSound && !r.atEnd && !r.recording;
    row("open", r.canOpen ? Expect{true, false, false, Pos::Start} : closed);
    row("close", closed);
    row("play", Expect{r.open, r.playing || canPlay, r.recording, here});
    row("prev", Expect{r.open, r.playing, false, Pos::Start});
    row("seek", Expect{r.open, r.playing, false, Pos::Start});
    row("stop", Expect{r.open, false, false, here});
    row("record", Expect{r.open, r.playing && !r.wave, r.wave, here});
    row("save", Expect{r.open, r.playing, r.recording, here});
    row("rewind", Expect{r.open, r.playing, r.recording, here});  // not a command word
    row("", Expect{r.open, r.playing, r.recording, here});
  }
}

void TestMediaControl::everyCommandInEveryState() {
  QFETCH(QString, state);
  QFETCH(QString, command);
  QFETCH(Expect, expect);
  QFETCH(Listen, output);
  if (output == Listen::RestingClock) TestAudio::useRestingOutput(rate, 256);
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  dir.writeBytes(QStringLiteral("music1.mid"), smallmidi::tune(2, 19));
  TestAudio::setInput(std::vector<float>(rate, 0.25f));

  std::unique_ptr<MediaControl> dev;
  const bool tune = state.startsWith(QLatin1String("tune")) || state.startsWith(QLatin1String("sequencer"));
  if (tune) {
    dev = sequencer(state.contains(QLatin1String("without")) ? QString() : dir.file(QStringLiteral("music1.mid")));
  } else if (state == QLatin1String("never opened")) {
    dev = std::make_unique<MediaControl>();
    dev->setDeviceType(QStringLiteral("WaveAudio"));
    dev->setFileName(dir.file(QStringLiteral("a.WAV")));
  } else {
    dev = waveDevice(dir, state == QLatin1String("failed to open") ? QStringLiteral("none.WAV") : QStringLiteral("a.WAV"));
  }
  if (state == QLatin1String("closed")) dev->setCommand(QStringLiteral("close"));
  if (state.endsWith(QLatin1String("playing")) || state.endsWith(QLatin1String("midway"))) {
    dev->setCommand(QStringLiteral("play"));
    pullMs(100);
  }
  if (state.endsWith(QLatin1String("midway"))) dev->setCommand(QStringLiteral("stop"));
  if (state.contains(QLatin1String("end"))) {
    dev->setCommand(QStringLiteral("play"));
    pullMs(1200);
    dev->setCommand(QStringLiteral("stop"));
  }
  if (state.endsWith(QLatin1String("recording"))) {
    dev->setCommand(QStringLiteral("record"));
    pullMs(100);
  }
  pullMs(50);  // whatever the state leaves sounding fades, and a clock with nothing to do rests
  const bool quiet = !dev->isPlaying();
  if (output == Listen::RestingClock) QCOMPARE(AudioEngine::instance().outputResting(), quiet);
  const int before = dev->position();
  const int length = dev->length();

  dev->setCommand(command);

  QCOMPARE(dev->command(), command);
  QCOMPARE(dev->isOpen(), expect.open);
  QCOMPARE(dev->isPlaying(), expect.playing);
  QCOMPARE(dev->isRecording(), expect.recording);
  const int wanted = expect.pos == Pos::Start ? 0 : expect.pos == Pos::End ? length : before;
  QCOMPARE(dev->position(), expect.open ? wanted : 0);
  if (!expect.open) QCOMPARE(dev->length(), 0);
  // What plays is heard, and nothing else: past the fades of what stopped, for a quarter of
  // a second. Tunes are heard only with a SoundFont.
  const std::vector<float> after = pullMs(300);
  const float level = peak(std::vector<float>(after.begin() + 2 * (rate * 30 / 1000), after.end()));
  if (!tune || haveSoundFont()) {
    if (expect.playing) QVERIFY2(level > 0.04f, qPrintable(QStringLiteral("peak %1").arg(level)));
    else QVERIFY2(level < 0.01f, qPrintable(QStringLiteral("peak %1").arg(level)));
  }
  dev->setCommand(QStringLiteral("close"));
  TestAudio::setInput({});
}

// A child pressing Play again and again while the sound plays hears it once, unbroken: the
// same samples as when nobody pressed again.
void TestMediaControl::playWhilePlayingGoesOnUnbroken() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 600);
  auto once = waveDevice(dir, QStringLiteral("a.WAV"));
  once->setCommand(QStringLiteral("play"));
  const std::vector<float> alone = pullMs(500);
  pullMs(200);
  auto again = waveDevice(dir, QStringLiteral("a.WAV"));
  again->setCommand(QStringLiteral("play"));
  std::vector<float> pressed = pullMs(100);
  again->setCommand(QStringLiteral("play"));
  again->setCommand(QStringLiteral("play"));
  append(pressed, pullMs(400));
  QCOMPARE(again->position(), 500);
  QCOMPARE(pressed.size(), alone.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    if (std::fabs(pressed[i] - alone[i]) > 1e-5f) QFAIL(qPrintable(QStringLiteral("sample %1: %2, not %3").arg(i).arg(pressed[i]).arg(alone[i])));
  }
}

// A tune that rests for its first half and then holds one organ note. Sent back to its
// start while the note sounds, it rests again: the note is let go, it does not carry on
// into the restart.
void TestMediaControl::tuneSentBackToItsStartLosesTheNotesThatSounded() {
  if (!haveSoundFont()) QSKIP("no General MIDI SoundFont installed");
  using namespace smallmidi;
  const QByteArray body = vlq(0) + bytes({0xC0, 19}) + vlq(480) + bytes({0x90, 72, 100}) +
                          vlq(480) + bytes({0x80, 72, 0}) + vlq(0) + endOfTrack();
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("music1.mid"), header(0, 1, 480) + track(body));
  auto dev = sequencer(dir.file(QStringLiteral("music1.mid")));
  dev->setCommand(QStringLiteral("play"));
  QVERIFY(peak(pullMs(400)) < 0.001f);  // the rest
  pullMs(150);
  QVERIFY(peak(pullMs(150)) > 0.05f);  // the note sounds
  for (const char* word : {"stop", "seek", "prev", "play"}) dev->setCommand(QLatin1String(word));
  pullMs(200);  // the note is let go: it dies away through its release
  QVERIFY2(peak(pullMs(250)) < 0.005f, "the old note carried into the restart");
  pullMs(100);
  QVERIFY(peak(pullMs(150)) > 0.05f);  // and the tune's own note comes again
}

void TestMediaControl::tuneAdvancesToItsLengthAndStaysThere() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("music1.mid"), smallmidi::tune(2));
  auto dev = sequencer(dir.file(QStringLiteral("music1.mid")));
  QVERIFY(dev->isOpen());
  QCOMPARE(dev->length(), 1000);
  QCOMPARE(dev->position(), 0);
  pullMs(100);
  QCOMPARE(dev->position(), 0);  // opened, not playing
  dev->setCommand(QStringLiteral("play"));
  pullMs(400);
  QCOMPARE(dev->position(), 400);
  QVERIFY(dev->isPlaying());
  pullMs(1000);
  QCOMPARE(dev->position(), dev->length());
  QVERIFY(!dev->isPlaying());
  pullMs(1000);
  QCOMPARE(dev->position(), dev->length());  // it does not repeat by itself
  // What the board does at the end: stop, seek, prev, play starts it again.
  for (const char* word : {"stop", "seek", "prev", "play"}) dev->setCommand(QLatin1String(word));
  QCOMPARE(dev->position(), 0);
  pullMs(250);
  QCOMPARE(dev->position(), 250);
}

void TestMediaControl::statusUpdateOnlyWhileConnectedAndOpen() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("music1.mid"), smallmidi::tune(1));
  auto dev = sequencer(dir.file(QStringLiteral("music1.mid")));
  dev->setUpdateInterval(20);
  QSignalSpy spy(dev.get(), &MediaControl::StatusUpdate);
  dev->setCommand(QStringLiteral("play"));
  pullMs(700);  // past its end
  QCOMPARE(dev->position(), dev->length());
  QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 3, 10000);  // still raised after the end
  dev->setCommand(QStringLiteral("close"));
  spy.clear();
  QTest::qWait(100);
  QCOMPARE(spy.count(), 0);

  // A device nobody listens to runs no timer; connecting starts it, disconnecting stops it.
  auto quiet = sequencer(QString());
  quiet->setUpdateInterval(10);
  const auto* timer = quiet->findChild<QTimer*>(QStringLiteral("StatusTimer"));
  QVERIFY(timer && !timer->isActive());
  {
    QSignalSpy late(quiet.get(), &MediaControl::StatusUpdate);
    QVERIFY(timer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(late.count() >= 1, 10000);
  }
  QTRY_VERIFY(!timer->isActive());
  const auto conn = connect(quiet.get(), &MediaControl::StatusUpdate, this, [] {});
  QVERIFY(timer->isActive());
  quiet->setUpdateInterval(0);
  QVERIFY(!timer->isActive());
  disconnect(conn);
}

void TestMediaControl::barRaisesClicksAndHonoursRecordEnabled() {
  MediaControl dev;
  QSignalSpy play(&dev, &MediaControl::PlayClick);
  QSignalSpy record(&dev, &MediaControl::RecordClick);
  dev.resize(200, 40);
  dev.show();
  QVERIFY(dev.playButton() == dev.findChild<QAbstractButton*>(QStringLiteral("Play")));
  QVERIFY(dev.recordButton() == dev.findChild<QAbstractButton*>(QStringLiteral("Record")));
  QTest::mouseClick(dev.playButton(), Qt::LeftButton);
  QTest::mouseClick(dev.recordButton(), Qt::LeftButton);
  QCOMPARE(play.count(), 1);
  QCOMPARE(record.count(), 1);
  dev.setRecordEnabled(false);
  QTest::mouseClick(dev.recordButton(), Qt::LeftButton);
  QCOMPARE(record.count(), 1);
  QVERIFY(!dev.isOpen());  // the bar only reports: the window sends the commands itself
  dev.setRecordEnabled(true);
  QTest::mouseClick(dev.recordButton(), Qt::LeftButton);
  QCOMPARE(record.count(), 2);

  dev.setTabStop(false);  // still takes the focus when asked
  dev.activateWindow();
  dev.setFocus();
  QTRY_VERIFY(dev.hasFocus());
  dev.hide();
  QVERIFY(!dev.isVisible());
}

void TestMediaControl::tuneIsHeardAndStopsWhenStopped() {
  if (!QFile::exists(QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")) &&
      !QFile::exists(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")))
    QSKIP("no General MIDI SoundFont installed");
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("music1.mid"), smallmidi::tune(4));
  auto dev = sequencer(dir.file(QStringLiteral("music1.mid")));
  QCOMPARE(peak(pullMs(100)), 0.0f);
  dev->setCommand(QStringLiteral("play"));
  QVERIFY(peak(pullMs(300)) > 0.05f);
  dev->setCommand(QStringLiteral("stop"));
  pullMs(1500);  // the note releases
  QVERIFY(peak(pullMs(200)) < 0.001f);
  const int at = dev->position();
  dev->setCommand(QStringLiteral("play"));
  QVERIFY(peak(pullMs(300)) > 0.05f);
  QCOMPARE(dev->position(), at + 300);
}

// Tunes started one after another on one device, as the music buttons do, each while the
// one before still sounds: whichever synth a tune gets (the spare, or one given back and
// rung out meanwhile), nothing of an earlier tune is heard before its own first note.
void TestMediaControl::switchedTunesStartFromSilence() {
  if (!QFile::exists(QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")) &&
      !QFile::exists(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")))
    QSKIP("no General MIDI SoundFont installed");
  using namespace smallmidi;
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("loud.mid"), tune(4, 48));  // strings: a long release
  QByteArray late = vlq(0) + bytes({0xC0, 0});
  late += vlq(480) + bytes({0x90, 60, 100}) + vlq(480) + bytes({0x80, 60, 0}) + vlq(0) + endOfTrack();
  dir.writeBytes(QStringLiteral("late.mid"), header(0, 1, 480) + track(late));  // first note at 500 ms

  media::Sounds::prepareTunes();
  MediaControl dev;
  dev.setDeviceType(QStringLiteral("Sequencer"));
  const auto start = [&](const char* file) {
    for (const char* word : {"close", "open", "seek", "prev", "play"}) {
      if (QLatin1String(word) == QLatin1String("open")) dev.setFileName(dir.file(QLatin1String(file)));
      dev.setCommand(QLatin1String(word));
    }
  };
  for (int round = 0; round < 3; ++round) {
    start("loud.mid");
    QVERIFY(peak(pullMs(300)) > 0.05f);
    start("late.mid");
    const std::vector<float> lead = pullMs(450);
    // The first 10 ms hold the earlier tune's fade-out.
    const float before = peak(std::vector<float>(lead.begin() + 2 * rate / 100, lead.end()));
    QVERIFY2(before < 1e-4f, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(before)));
    QVERIFY(peak(pullMs(300)) > 0.05f);
  }
}

void TestMediaControl::recordFromTheInputAndSave() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("voice.wav"), 660, 1000);
  const QByteArray old = bytesOf(dir.file(QStringLiteral("voice.wav")));
  const std::vector<float> speech = toneSamples(300, 500, rate);
  TestAudio::setInput(speech);
  auto dev = waveDevice(dir, QStringLiteral("voice.wav"));
  dev->setCommand(QStringLiteral("save"));  // nothing recorded yet: nothing to write
  QCOMPARE(bytesOf(dir.file(QStringLiteral("voice.wav"))), old);

  dev->setCommand(QStringLiteral("prev"));
  dev->setCommand(QStringLiteral("record"));
  QVERIFY(dev->isRecording());
  pullMs(300);
  QCOMPARE(dev->position(), 300);
  pullMs(300);
  dev->setCommand(QStringLiteral("stop"));
  QVERIFY(!dev->isRecording());
  QCOMPARE(dev->length(), 600);
  dev->setCommand(QStringLiteral("save"));
  dev->setCommand(QStringLiteral("prev"));

  const WavContent saved = readWav(dir.file(QStringLiteral("voice.wav")));
  QCOMPARE(saved.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  QCOMPARE(saved.rate, rate);
  QCOMPARE(saved.channels, 1);
  QCOMPARE(saved.samples.size(), std::size_t(rate * 600 / 1000));
  for (std::size_t i = 0; i < saved.samples.size(); ++i) {
    const float want = i < speech.size() ? speech[i] : 0.0f;  // silence after the input ends
    if (std::fabs(saved.samples[i] - want) > 1.0f / 16384) QFAIL(qPrintable(QStringLiteral("sample %1").arg(i)));
  }
  const QDir folder(dir.path());
  QCOMPARE(folder.entryList(QDir::Files), QStringList{QStringLiteral("voice.wav")});  // no temporary left

  // The device now plays the new recording.
  dev->setCommand(QStringLiteral("play"));
  dev->setCommand(QStringLiteral("prev"));
  const std::vector<float> mix = pullMs(800);
  QVERIFY(findSound(mix, rate, dir.file(QStringLiteral("voice.wav"))).found);
  dir.writeTone(QStringLiteral("old.wav"), 660, 1000);
  QVERIFY(!findSound(mix, rate, dir.file(QStringLiteral("old.wav"))).found);
  TestAudio::setInput({});
}

void TestMediaControl::recordAgainStartsAgainAndKeepsWhatWasBefore() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("voice.wav"), 660, 1000);
  TestAudio::setInput(std::vector<float>(std::size_t(rate), 0.5f));
  auto dev = waveDevice(dir, QStringLiteral("voice.wav"));
  dev->setCommand(QStringLiteral("prev"));
  dev->setCommand(QStringLiteral("record"));
  pullMs(300);
  dev->setCommand(QStringLiteral("prev"));  // Record pressed again while recording
  dev->setCommand(QStringLiteral("record"));
  pullMs(200);
  dev->setCommand(QStringLiteral("stop"));
  QCOMPARE(dev->length(), 200);

  // Recording from inside the sound keeps what was before the position.
  auto tone = waveDevice(dir, QStringLiteral("voice.wav"));
  tone->setCommand(QStringLiteral("play"));
  pullMs(100);
  tone->setCommand(QStringLiteral("stop"));
  tone->setCommand(QStringLiteral("record"));
  pullMs(100);
  tone->setCommand(QStringLiteral("stop"));
  QCOMPARE(tone->length(), 200);
  tone->setCommand(QStringLiteral("save"));
  const WavContent saved = readWav(dir.file(QStringLiteral("voice.wav")));
  QCOMPARE(saved.samples.size(), std::size_t(rate / 5));
  QVERIFY(std::fabs(saved.samples[std::size_t(rate / 10) + 10] - 0.5f) < 0.001f);  // the new part
  float before = 0;
  for (std::size_t i = 0; i < std::size_t(rate / 10); ++i) before = std::max(before, std::fabs(saved.samples[i]));
  QVERIFY(before > 0.4f && before < 0.7f);  // the old tone (20000 / 32768)
  TestAudio::setInput({});
}

// A recording longer than the room made at its start (eight seconds): the device makes
// more while it runs, as a microphone's thread only writes.
void TestMediaControl::longRecordingKeepsEverySecond() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("voice.wav"), 660, 100);
  TestAudio::setInput(std::vector<float>(std::size_t(rate) * 12, 0.25f));
  auto dev = waveDevice(dir, QStringLiteral("voice.wav"));
  dev->setCommand(QStringLiteral("record"));
  pullMs(6000);
  QTest::qWait(700);  // the UI thread runs as it would while a child speaks
  pullMs(6000);
  dev->setCommand(QStringLiteral("stop"));
  QCOMPARE(dev->length(), 12000);
  dev->setCommand(QStringLiteral("save"));
  const WavContent saved = readWav(dir.file(QStringLiteral("voice.wav")));
  QCOMPARE(saved.samples.size(), std::size_t(rate) * 12);
  QVERIFY(std::fabs(saved.samples.back() - 0.25f) < 0.001f);
  TestAudio::setInput({});
}

void TestMediaControl::failedSaveRaisesNothingAndKeepsTheOldFile_data() {
  QTest::addColumn<QString>("target");  // relative to the program directory
  QTest::addColumn<bool>("limitFileSize");
  QTest::newRow("folder that does not exist") << QStringLiteral("nowhere/voice.wav") << false;
  QTest::newRow("a file where the folder should be") << QStringLiteral("plain/voice.wav") << false;
  QTest::newRow("the disk fills up while writing") << QStringLiteral("voice.wav") << true;
}

void TestMediaControl::failedSaveRaisesNothingAndKeepsTheOldFile() {
  QFETCH(QString, target);
  QFETCH(bool, limitFileSize);
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("voice.wav"), 660, 100);
  dir.writeBytes(QStringLiteral("plain"), "not a folder");
  const QByteArray old = bytesOf(dir.file(QStringLiteral("voice.wav")));
  TestAudio::setInput(toneSamples(300, 1000, rate));
  auto dev = recordMs(dir, QStringLiteral("voice.wav"), 1000);
  dev->setFileName(dir.file(target));

  // Running as root, permissions stop nothing; a file size limit makes the write itself fail.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  if (limitFileSize) {
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  {
    MediaLogLines log;
    dev->setCommand(QStringLiteral("save"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);
    QCOMPARE(MediaLogLines::lines().size(), 1);
    QVERIFY2(MediaLogLines::lines()[0].startsWith(QLatin1String("wav: ")), qPrintable(MediaLogLines::lines()[0]));
  }

  QCOMPARE(bytesOf(dir.file(QStringLiteral("voice.wav"))), old);
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           (QStringList{QStringLiteral("plain"), QStringLiteral("voice.wav")}));
  QVERIFY(dev->isOpen());
  QCOMPARE(dev->length(), 1000);  // the recording is still there to play or save again
  dev->setFileName(dir.file(QStringLiteral("voice.wav")));
  dev->setCommand(QStringLiteral("save"));
  QCOMPARE(readWav(dir.file(QStringLiteral("voice.wav"))).samples.size(), std::size_t(rate));
  TestAudio::setInput({});
}

void TestMediaControl::badFilesFailToOpenQuietly_data() {
  QTest::addColumn<QString>("deviceType");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");  // null: no such file
  QTest::addColumn<int>("lengthMs");      // -1: "open" fails
  QTest::addColumn<QString>("why");       // how the one line in the log starts
  const QByteArray tune = smallmidi::tune(2);
  const QByteArray wave = wavHeader(1, 22050, 22050) + QByteArray(22050, '\x10');  // 500 ms
  const QString w = QStringLiteral("WaveAudio"), seq = QStringLiteral("Sequencer");
  QTest::newRow("wave missing") << w << "a.WAV" << QByteArray() << -1 << QStringLiteral("wav: ");
  QTest::newRow("wave empty") << w << "a.WAV" << QByteArray("") << -1 << QStringLiteral("wav: ");
  QTest::newRow("wave garbage") << w << "a.WAV" << QByteArray(3000, '\x5a') << -1 << QStringLiteral("wav: ");
  QTest::newRow("wave header only") << w << "a.WAV" << wavHeader(1, 22050, 0) << -1 << QStringLiteral("wav: ");
  QTest::newRow("wave cut inside the header") << w << "a.WAV" << wave.left(30) << -1 << QStringLiteral("wav: ");
  QTest::newRow("wave with zero channels") << w << "a.WAV" << wavHeader(0, 22050, 4000) + QByteArray(4000, 1) << -1 << QStringLiteral("wav: ");
  QTest::newRow("wave with zero rate") << w << "a.WAV" << wavHeader(1, 0, 4000) + QByteArray(4000, 1) << -1 << QStringLiteral("wav: ");
  QTest::newRow("midi named .wav") << w << "a.WAV" << tune << -1 << QStringLiteral("wav: ");
  QTest::newRow("wave with no file name") << w << "" << QByteArray() << -1 << QStringLiteral("wav: ");
  QTest::newRow("wave cut inside the data: what is there plays") << w << "a.WAV" << wave.left(44 + 11026) << 250 << QStringLiteral("");
  QTest::newRow("midi missing") << seq << "music1.mid" << QByteArray() << -1 << QStringLiteral("midi: ");
  QTest::newRow("midi empty") << seq << "music1.mid" << QByteArray("") << -1 << QStringLiteral("midi: ");
  QTest::newRow("midi garbage") << seq << "music1.mid" << QByteArray(3000, '\x5a') << -1 << QStringLiteral("midi: ");
  QTest::newRow("midi truncated") << seq << "music1.mid" << tune.left(tune.size() - 7) << -1 << QStringLiteral("midi: ");
  QTest::newRow("wave named .mid") << seq << "music1.mid" << wave << -1 << QStringLiteral("midi: ");
  QTest::newRow("unknown device type") << "CDAudio" << "a.WAV" << wave << -1 << QStringLiteral("media: ");
}

void TestMediaControl::badFilesFailToOpenQuietly() {
  QFETCH(QString, deviceType);
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(int, lengthMs);
  QFETCH(QString, why);
  ProgramDir dir(ProgramDir::Seed::Empty);
  if (!bytes.isNull()) dir.writeBytes(name, bytes);
  TestAudio::setInput(std::vector<float>(std::size_t(rate), 0.5f));
  Quiet quiet;
  {
    MediaControl dev;
    dev.setDeviceType(deviceType);
    dev.setFileName(name.isEmpty() ? QString() : dir.file(name));
    dev.setCommand(QStringLiteral("open"));
    QCOMPARE(dev.isOpen(), lengthMs >= 0);
    QCOMPARE(dev.length(), std::max(lengthMs, 0));
    if (lengthMs < 0) {
      std::vector<float> mix;
      for (const char* word : {"play", "prev", "record", "stop", "save", "seek", "play", "close"}) {
        dev.setCommand(QLatin1String(word));
        append(mix, pullMs(50));
        QVERIFY(!dev.isOpen() && !dev.isPlaying() && !dev.isRecording());
        QCOMPARE(dev.position(), 0);
      }
      QCOMPARE(peak(mix), 0.0f);
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), bytes.isNull() ? 0 : 1);  // "save" wrote nothing
      QCOMPARE(bytesOf(dir.file(name)), bytes);
    } else {
      dev.setCommand(QStringLiteral("play"));
      pullMs(400);
      QCOMPARE(dev.position(), lengthMs);
    }
  }
  // Left as the program runs, the engine's log gives the one line of a failed open, and the
  // libraries print nothing of their own.
  const QString printed = quiet.printed();
  QVERIFY2(why.isEmpty() ? printed.isEmpty() : printed.startsWith(why) && !printed.contains(u'\n'),
           qPrintable(printed));

  // With the engine's log on, a failed open says why in one line, and nothing else does.
  MediaLogLines log;
  MediaControl dev;
  dev.setDeviceType(deviceType);
  dev.setFileName(name.isEmpty() ? QString() : dir.file(name));
  for (const char* word : {"open", "play", "record", "stop", "save", "close"}) dev.setCommand(QLatin1String(word));
  const QStringList lines = MediaLogLines::lines();
  QCOMPARE(lines.size(), why.isEmpty() ? 0 : 1);
  if (!why.isEmpty()) QVERIFY2(lines[0].startsWith(why), qPrintable(lines[0]));
  TestAudio::setInput({});
}

QTEST_MAIN(TestMediaControl)
#include "tst_mediacontrol.moc"
