// A recorded word made as loud as the program's own voice: the loudness measure against the
// broadcast standard's reference tones, the true peak between samples, the silence cut away
// around a word, and the level and fades of the finished word.
#include "media/SpokenLevel.h"

#include <QTest>

#include <cmath>
#include <numbers>

#include "support/Sounds.h"

namespace {

constexpr int rate = 48000;

float fromDb(double db) { return float(std::pow(10.0, db / 20.0)); }

std::vector<float> silence(int ms, float noiseLevel = 0) {
  std::vector<float> s(std::size_t(rate * ms / 1000));
  std::uint32_t seed = 12345;
  for (float& v : s) {
    seed = seed * 1664525u + 1013904223u;
    v = noiseLevel * (float(seed >> 8) / float(1u << 24) * 2.0f - 1.0f);
  }
  return s;
}

std::vector<float> joined(std::initializer_list<std::vector<float>> parts) {
  std::vector<float> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A word-like sound: a loud "vowel" followed by a soft hiss `tailDb` below it.
std::vector<float> vowelAndHiss(double vowelDb, double tailDb) {
  const std::vector<float> vowel = toneSamples(300, 300, rate, fromDb(vowelDb));
  return joined({vowel, silence(120, fromDb(vowelDb + tailDb))});
}

double seconds(const std::vector<float>& s) { return double(s.size()) / rate; }

}  // namespace

class tst_SpokenLevel : public QObject {
  Q_OBJECT
 private slots:
  void loudnessOfReferenceTones_data() {
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("peakDb");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<double>("lufs");
    // A full-scale 997 Hz sine reads -3.01 LUFS; the others as the standard's published
    // 48 kHz filter weighs them (its response at that frequency, relative to 997 Hz).
    QTest::newRow("997 Hz at 0 dBFS") << 997.0 << 0.0 << 48000 << -3.01;
    QTest::newRow("997 Hz at -20 dBFS") << 997.0 << -20.0 << 48000 << -23.01;
    QTest::newRow("at 22050 Hz, as speech files are") << 997.0 << -20.0 << 22050 << -23.01;
    QTest::newRow("highs weigh more") << 4000.0 << -20.0 << 48000 << -19.73;
    QTest::newRow("below the voice weighs less") << 25.0 << -20.0 << 48000 << -34.09;
  }
  void loudnessOfReferenceTones() {
    QFETCH(double, hz);
    QFETCH(double, peakDb);
    QFETCH(int, sampleRate);
    QFETCH(double, lufs);
    const double measured = media::integratedLoudness(toneSamples(hz, 3000, sampleRate, fromDb(peakDb)), sampleRate);
    QVERIFY2(std::fabs(measured - lufs) < 0.3, qPrintable(QString::number(measured)));
  }

  void silenceHasNoLoudness() {
    QVERIFY(std::isinf(media::integratedLoudness(silence(1000), rate)));
    QVERIFY(std::isinf(media::integratedLoudness(silence(1000, fromDb(-80)), rate)));
  }

  // A sine at a quarter of the rate, sampled 45 degrees off its crests: every sample is at
  // 0.707 of the crest, 3 dB below the peak the converter will play.
  void truePeakSeesBetweenSamples() {
    std::vector<float> s(4800);
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = float(0.5 * std::sin(std::numbers::pi / 2 * double(i) + std::numbers::pi / 4));
    QVERIFY(std::fabs(media::truePeak(s) - 20 * std::log10(0.5)) < 0.3);
  }

  void trimSilence_data() {
    QTest::addColumn<std::vector<float>>("input");
    QTest::addColumn<double>("shortest");  // seconds
    QTest::addColumn<double>("longest");
    const std::vector<float> word = toneSamples(440, 300, rate, fromDb(-20));
    QTest::newRow("silence before and after") << joined({silence(1000), word, silence(700)}) << 0.3 << 0.42;
    QTest::newRow("room noise before and after")
        << joined({silence(1000, fromDb(-75)), word, silence(700, fromDb(-75))}) << 0.3 << 0.42;
    QTest::newRow("nothing to cut") << word << 0.3 << 0.3;
    QTest::newRow("soft last consonant kept")
        << joined({silence(500), vowelAndHiss(-10, -30), silence(500)}) << 0.42 << 0.53;
    QTest::newRow("only silence") << silence(2000) << 0.0 << 0.0;
    QTest::newRow("only faint noise") << silence(2000, fromDb(-70)) << 0.0 << 0.0;
  }
  void trimSilence() {
    QFETCH(std::vector<float>, input);
    QFETCH(double, shortest);
    QFETCH(double, longest);
    const std::vector<float> trimmed = media::trimSilence(input, rate);
    QVERIFY2(seconds(trimmed) >= shortest - 0.011 && seconds(trimmed) <= longest,
             qPrintable(QString::number(seconds(trimmed))));
  }

  // Whatever level the microphone gave, the word comes out at the shipped voice's loudness,
  // under the peak ceiling, without the silence, starting and ending at zero.
  void levelledWord_data() {
    QTest::addColumn<std::vector<float>>("input");
    QTest::addColumn<bool>("peakLimited");
    QTest::newRow("quiet microphone")
        << joined({silence(800, fromDb(-72)), vowelAndHiss(-42, -20), silence(900, fromDb(-72))}) << false;
    QTest::newRow("loud microphone") << joined({silence(300), vowelAndHiss(-2, -20), silence(300)}) << false;
    QTest::newRow("at 300 Hz nearly full scale") << toneSamples(300, 600, rate, 0.95f) << false;
    // A click among silence: loud peaks, little loudness; the ceiling decides.
    std::vector<float> clicks = silence(1000);
    for (std::size_t i = 0; i < clicks.size(); i += 4800) clicks[i] = 0.5f;
    QTest::newRow("clicks") << clicks << true;
  }
  void levelledWord() {
    QFETCH(std::vector<float>, input);
    QFETCH(bool, peakLimited);
    const std::vector<float> word = media::levelSpokenWord(input, rate);
    QVERIFY(!word.empty());
    const double loudness = media::integratedLoudness(word, rate);
    const double peak = media::truePeak(word);
    if (peakLimited) QVERIFY2(loudness < media::spokenLoudness, qPrintable(QString::number(loudness)));
    else QVERIFY2(std::fabs(loudness - media::spokenLoudness) < 0.5, qPrintable(QString::number(loudness)));
    QVERIFY2(peak <= media::spokenPeakCeiling + 0.05, qPrintable(QString::number(peak)));
    QCOMPARE(word.front(), 0.0f);
    QCOMPARE(word.back(), 0.0f);
  }

  void nothingHeardGivesNoWord() {
    QVERIFY(media::levelSpokenWord(silence(3000, fromDb(-80)), rate).empty());
    QVERIFY(media::levelSpokenWord({}, rate).empty());
  }
};

QTEST_GUILESS_MAIN(tst_SpokenLevel)
#include "tst_spokenlevel.moc"
