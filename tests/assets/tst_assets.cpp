// The bundled files of the program directory and the pictures stored with the windows: each
// one is there, decodes with the library the program reads it with, and has the size, format
// and shape that the windows rely on.

#include "toolkit/Pictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <QTest>
#include <QtEndian>
#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <optional>
#include <numbers>
#include <sndfile.h>
#include <vector>

// The sequencer's own check of a tune file, where the media library has it; the small reader
// below judges what it does not: format, instruments, percussion and a clean ending.
#if __has_include("media/MidiValidator.h")
#include "media/MidiValidator.h"
#include "support/Sounds.h"
#define TIKKO_HAVE_MIDI_VALIDATOR 1
#endif

namespace {

QString asset(const QString& name) { return QStringLiteral(TIKKO_ASSETS_DIR "/") + name; }
QString stored(const QString& name) { return QStringLiteral(":/stored/") + name; }

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- sounds ----------------------------------------------------------------------------------

float peakOf(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

// The speech files, by the names the windows ask for: the English set is the program
// directory's top level, and every voice pack in voices/<language>/ holds the same names.
QStringList letterNames() {
  QStringList names;
  for (char c = 'a'; c <= 'z'; ++c) names << QString(QChar(c)) + ".WAV";
  return names;
}

QStringList wordNames() {
  QStringList names = letterNames();
  for (int n = 0; n <= 10; ++n) names << QStringLiteral("c%1.WAV").arg(n);
  return names;
}

struct Phrase {
  const char* name;
  const char* what;
  double maxSeconds;
};
constexpr Phrase phrases[] = {
    {"hi.WAV", "hello", 2.0},
    // The goodbye exit ends the program two seconds after it starts this sound.
    {"bye.WAV", "goodbye, heard whole before the exit", 1.8},
    {"hono.WAV", "oh oh", 1.5},
    {"hono2.WAV", "oh oh of Colors and Shapes", 1.5},
    // A new recording lasts six seconds; the starting one is no longer.
    {"voice.wav", "starting recording", 6.0},
};
constexpr double wordMaxSeconds = 1.5;

// How loud every sound is, by its integrated loudness, and how high its peaks may reach.
constexpr double targetLufs = -16, loudnessTolerance = 1, ceilingDbtp = -1;

QStringList speechNames() {
  QStringList names = wordNames();
  for (const Phrase& p : phrases) names << QString::fromLatin1(p.name);
  return names;
}

// The languages of the packs that must be there; another one that is complete is welcome.
const QStringList requiredPacks{"de", "es", "fr"};

QStringList packs() {
  return QDir(asset("voices")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Where a set's speech lives: "" is the English top level, otherwise the pack's folder.
QString speechFolder(const QString& pack) { return pack.isEmpty() ? QString() : "voices/" + pack + "/"; }

// The plain product: std::complex's operator* also handles infinities, at several times the
// cost, and there are none here.
std::complex<double> times(std::complex<double> a, std::complex<double> b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// The discrete Fourier transform in place, for a power-of-two length (unscaled both ways).
void transform(std::vector<std::complex<double>>& x, bool inverse) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * std::numbers::pi / double(len) * (inverse ? 1 : -1);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t k = 0; k < len / 2; ++k, w = times(w, step)) {
        const auto u = x[i + k], v = times(x[i + k + len / 2], w);
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
      }
    }
  }
}

// How much of one sound is in the other at their best alignment: 1 for the same waveform at
// any delay and loudness, near 0 for unrelated ones. Computed through the spectrum.
class CrossCorrelator {
 public:
  explicit CrossCorrelator(size_t longest) {
    while (size_ < 2 * longest) size_ *= 2;
  }
  std::vector<std::complex<double>> spectrum(const std::vector<float>& v) const {
    std::vector<std::complex<double>> x(size_);
    for (size_t i = 0; i < v.size(); ++i) x[i] = v[i];
    transform(x, false);
    return x;
  }
  static double energy(const std::vector<float>& v) {
    double e = 0;
    for (float s : v) e += double(s) * s;
    return e;
  }
  // The peaks of the normalised cross-correlations of a with b and of a with c, from their
  // spectra and energies. Both correlations are real, so one inverse transform yields the
  // two: the first as its real part, the second as its imaginary part.
  std::pair<double, double> peaks(const std::vector<std::complex<double>>& a, double ea,
                                  const std::vector<std::complex<double>>& b, double eb,
                                  const std::vector<std::complex<double>>& c, double ec) const {
    std::vector<std::complex<double>> x(size_);
    for (size_t k = 0; k < size_; ++k) {
      const auto withB = times(a[k], std::conj(b[k])), withC = times(a[k], std::conj(c[k]));
      x[k] = {withB.real() - withC.imag(), withB.imag() + withC.real()};  // withB + i withC
    }
    transform(x, true);
    double ab = 0, ac = 0;
    for (const auto& v : x) {
      ab = std::max(ab, std::abs(v.real()));
      ac = std::max(ac, std::abs(v.imag()));
    }
    return {ab / double(size_) / std::sqrt(ea * eb), ac / double(size_) / std::sqrt(ea * ec)};
  }

 private:
  size_t size_ = 1;
};

// ---- how a listener hears a sound -----------------------------------------------------------

// One second-order section, run over the whole signal.
std::vector<double> biquad(const std::vector<double>& x, const std::array<double, 3>& b,
                           const std::array<double, 3>& a) {
  std::vector<double> y(x.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    y[i] = b[0] * x[i] + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
    x2 = x1, x1 = x[i], y2 = y1, y1 = y[i];
  }
  return y;
}

// The integrated loudness in LUFS (EBU R128): K-weighted (a 4 dB shelf above 1.7 kHz, as the
// head lifts the highs, and a high-pass below 38 Hz), in 400 ms blocks every 100 ms, gated at
// -70 LUFS and 10 LU under the mean. A word shorter than a block is one block of its length.
double integratedLoudness(const std::vector<float>& samples, int rate) {
  std::vector<double> x(samples.begin(), samples.end());
  {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate), vh = std::pow(10, gain / 20);
    const double vb = std::pow(vh, 0.4996667741545416), a0 = 1 + k / q + k * k;
    x = biquad(x, {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0},
               {1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0});
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate), a0 = 1 + k / q + k * k;
    x = biquad(x, {1, -2, 1}, {1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0});
  }
  const size_t block = size_t(0.4 * rate), hop = size_t(0.1 * rate);
  std::vector<double> powers;
  const auto meanPower = [&x](size_t from, size_t n) {
    double sum = 0;
    for (size_t i = from; i < from + n; ++i) sum += x[i] * x[i];
    return sum / double(n);
  };
  if (x.size() <= block) powers.push_back(meanPower(0, x.size()));
  else
    for (size_t at = 0; at + block <= x.size(); at += hop) powers.push_back(meanPower(at, block));
  const auto lufs = [](double power) { return -0.691 + 10 * std::log10(std::max(power, 1e-20)); };
  const auto gatedMean = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double p : powers)
      if (lufs(p) > gate) sum += p, ++n;
    return n ? sum / n : 0.0;
  };
  const double relativeGate = lufs(gatedMean(-70)) - 10;
  return lufs(gatedMean(std::max(-70.0, relativeGate)));
}

// The true peak in dBTP: the highest level of the signal between its samples, found at four
// times the rate (band-limited, through the spectrum).
double truePeakDb(const std::vector<float>& samples) {
  size_t n = 1;
  while (n < 2 * samples.size()) n *= 2;
  std::vector<std::complex<double>> x(n), up(4 * n);
  for (size_t i = 0; i < samples.size(); ++i) x[i] = samples[i];
  transform(x, false);
  for (size_t k = 0; k < n / 2; ++k) up[k] = x[k];
  for (size_t k = n / 2 + 1; k < n; ++k) up[3 * n + k] = x[k];
  up[n / 2] = up[3 * n + n / 2] = x[n / 2] / 2.0;
  transform(up, true);
  double peak = 1e-12;
  for (size_t i = 0; i < 4 * samples.size(); ++i) peak = std::max(peak, std::abs(up[i].real()) / double(n));
  return 20 * std::log10(peak);
}

// The sound in 20 ms frames every 5 ms: each frame's level, and how much of its power lies
// above 2 kHz (the hiss of a fricative, the burst of a stop) and below 400 Hz (a boom).
struct Frame {
  double levelDb, highShare, lowShare;
};

std::vector<Frame> framesOf(const std::vector<float>& samples, int rate) {
  const size_t length = size_t(0.020 * rate), hop = size_t(0.005 * rate);
  // Zero-padded well past the frame, so that the spectrum is seen finely: at the frame's own
  // length its coarse bins put a voice's harmonics near 400 Hz on either side at random.
  size_t n = 1;
  while (n < 4 * length) n *= 2;
  std::vector<Frame> frames;
  for (size_t at = 0; at + length <= samples.size(); at += hop) {
    std::vector<std::complex<double>> x(n);
    double power = 0;
    for (size_t i = 0; i < length; ++i) {
      const double s = samples[at + i];
      power += s * s;
      x[i] = s * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(length - 1)));
    }
    transform(x, false);
    double all = 1e-20, high = 0, low = 0;
    for (size_t k = 0; k <= n / 2; ++k) {
      const double p = std::norm(x[k]), hz = double(k) * rate / double(n);
      all += p;
      if (hz >= 2000) high += p;
      if (hz < 400) low += p;
    }
    frames.push_back({10 * std::log10(std::max(power / double(length), 1e-12)), high / all, low / all});
  }
  return frames;
}

// How far the word's last hiss or burst lies under its loudest frame, in dB: the frames after
// the last loud voiced one (within 15 dB of the loudest, mostly below 2 kHz) that are mostly
// above 2 kHz. Empty when there is none: a final consonant that is not there.
std::optional<double> finalConsonantDepth(const std::vector<Frame>& frames) {
  double loudest = -200;
  for (const Frame& f : frames) loudest = std::max(loudest, f.levelDb);
  size_t lastVoiced = 0;
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i].levelDb >= loudest - 15 && frames[i].highShare < 0.5) lastVoiced = i;
  std::optional<double> consonant;
  for (size_t i = lastVoiced + 1; i < frames.size(); ++i)
    if (frames[i].highShare >= 0.5) consonant = std::max(consonant.value_or(-200), frames[i].levelDb);
  if (!consonant) return std::nullopt;
  return loudest - *consonant;
}

// The share of the loudest frame's power below 400 Hz.
double boomShare(const std::vector<Frame>& frames) {
  return std::max_element(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
           return a.levelDb < b.levelDb;
         })->lowShare;
}

// Which words of each set end in a fricative or a voiceless stop (a voiced one, as the D of
// French "zède", bursts mostly below 2 kHz, where the measure cannot tell it from the vowel),
// and which hold an open vowel ("eh", "ah", "eye"), whose first formant lies well above
// 400 Hz, so that power below 400 Hz there is a boom. The "ee" of "B", the "oo" of "two", and
// the "ay" and "oh" of a man's voice rightly put much of their power below 400 Hz.
struct SpeechSet {
  const char* pack;  // "" for English
  const char* finalConsonants;
  const char* openVowels;
};
constexpr SpeechSet speechSets[] = {
    {"", "f h s x c5 c6 c8", "f i l m n r s x y c1 c5 c6 c7 c9 c10"},
    {"de", "f j s x z c5 c6 c8", "a f h k l m n r s z c1 c2 c3 c6 c8"},
    {"fr", "f s x c5 c6 c7 c8 c9 c10", "a f h k l m n r s z c3 c4 c5 c7"},
    {"es", "c2 c3 c6 c10", "a f h k l m n r s x c4"},
};

// ---- tunes -----------------------------------------------------------------------------------

// What a small reading of a Standard MIDI File finds; enough to judge a tune, not to play it.
struct Tune {
  QString error;
  int format = -1, tracks = 0, division = 0;
  double lengthMs = 0, lastNoteOffMs = 0;
  QSet<int> noteChannels, programChannels;
  int notesLeftSounding = 0;
  QList<int> firstMelodyKeys;  // the first notes of the lowest channel, to tell tunes apart
};

Tune readTune(const QByteArray& d) {
  Tune t;
  const auto fail = [&t](const QString& why) { t.error = why; return t; };
  auto u16 = [&](qsizetype at) { return int(qFromBigEndian<quint16>(d.constData() + at)); };
  auto u32 = [&](qsizetype at) { return qint64(qFromBigEndian<quint32>(d.constData() + at)); };
  if (d.size() < 14 || !d.startsWith("MThd") || u32(4) != 6) return fail(QStringLiteral("no MThd header"));
  t.format = u16(8);
  t.tracks = u16(10);
  t.division = u16(12);
  if (t.division & 0x8000 || t.division == 0) return fail(QStringLiteral("not in ticks per quarter"));

  std::map<qint64, qint64> tempo{{0, 500000}};  // tick -> microseconds per quarter
  struct Note { qint64 tick; int channel; bool on; int key; };
  std::vector<Note> notes;
  qint64 endTick = 0;
  qsizetype at = 14;
  for (int track = 0; track < t.tracks; ++track) {
    if (at + 8 > d.size() || d.mid(at, 4) != "MTrk") return fail(QStringLiteral("missing MTrk"));
    const qsizetype end = at + 8 + u32(at + 4);
    if (end > d.size()) return fail(QStringLiteral("track runs past the file"));
    at += 8;
    qint64 tick = 0;
    int status = 0;
    bool ended = false;
    auto vlq = [&]() {
      qint64 v = 0;
      for (int i = 0; i < 4 && at < end; ++i) {
        const int b = quint8(d[at++]);
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) break;
      }
      return v;
    };
    while (at < end && !ended) {
      tick += vlq();
      if (at >= end) break;
      if (quint8(d[at]) & 0x80) status = quint8(d[at++]);
      if (status == 0xFF) {
        const int type = quint8(d[at++]);
        const qint64 len = vlq();
        if (type == 0x51 && len == 3)
          tempo[tick] = (quint8(d[at]) << 16) | (quint8(d[at + 1]) << 8) | quint8(d[at + 2]);
        if (type == 0x2F) ended = true;
        at += len;
      } else if (status == 0xF0 || status == 0xF7) {
        at += vlq();
      } else {
        const int kind = status & 0xF0, channel = status & 0x0F;
        const int a = quint8(d[at++]);
        const int b = (kind == 0xC0 || kind == 0xD0) ? 0 : quint8(d[at++]);
        if (kind == 0xC0) t.programChannels.insert(channel);
        if (kind == 0x90 || kind == 0x80) notes.push_back({tick, channel, kind == 0x90 && b > 0, a});
      }
    }
    if (!ended) return fail(QStringLiteral("track %1 has no end").arg(track));
    endTick = std::max(endTick, tick);
    at = end;
  }

  auto ms = [&](qint64 tick) {
    double total = 0;
    qint64 from = 0, perQuarter = 500000;
    for (const auto& [changeAt, value] : tempo) {
      if (changeAt >= tick) break;
      total += double(changeAt - from) * perQuarter / t.division / 1000;
      from = changeAt;
      perQuarter = value;
    }
    return total + double(tick - from) * perQuarter / t.division / 1000;
  };
  t.lengthMs = ms(endTick);
  std::stable_sort(notes.begin(), notes.end(), [](const Note& x, const Note& y) { return x.tick < y.tick; });
  std::map<std::pair<int, int>, int> sounding;
  const int melodyChannel = notes.empty() ? 0 : std::min_element(notes.begin(), notes.end(),
      [](const Note& x, const Note& y) { return x.channel < y.channel; })->channel;
  for (const Note& n : notes) {
    if (n.on) {
      t.noteChannels.insert(n.channel);
      ++sounding[{n.channel, n.key}];
      if (n.channel == melodyChannel && t.firstMelodyKeys.size() < 16) t.firstMelodyKeys << n.key;
    } else if (sounding[{n.channel, n.key}] > 0) {
      --sounding[{n.channel, n.key}];
      t.lastNoteOffMs = std::max(t.lastNoteOffMs, ms(n.tick));
    }
  }
  for (const auto& [key, count] : sounding) t.notesLeftSounding += count;
  return t;
}

// ---- pictures --------------------------------------------------------------------------------

QList<QSize> iconSizes(const QString& path) {
  const QByteArray data = readAll(path);
  QByteArray asIcon = data;
  if (asIcon.size() > 2) asIcon[2] = 1;  // Qt reads cursor files when told they are icons
  QBuffer buffer(&asIcon);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  QList<QSize> sizes;
  for (int i = 0; i < reader.imageCount(); ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    sizes << reader.read().size();
  }
  return sizes;
}

// How much of the picture lets the background show through; an icon or pointer that lost
// its transparency would stand on the window as a square block.
double seeThrough(const QImage& image) {
  qint64 clear = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) clear += image.pixelColor(x, y).alpha() == 0;
  return double(clear) / (qint64(image.width()) * image.height());
}

int bitmapBits(const QByteArray& data) {
  return data.size() >= 30 && data.startsWith("BM") ? qFromLittleEndian<quint16>(data.constData() + 28) : 0;
}

}  // namespace

class tst_assets : public QObject {
  Q_OBJECT

 private slots:
  void sounds_data();
  void sounds();
  void consonants_data();
  void consonants();
  void ohOh_data();
  void ohOh();
  void voicePacksComplete();
  void speechWordsDistinct_data();
  void speechWordsDistinct();
  void tunes_data();
  void tunes();
  void threeDifferentTunes();
  void pictures_data();
  void pictures();
  void shapeColours_data();
  void shapeColours();
  void pointers_data();
  void pointers();
  void instructions();
  void instructionsNameEverySetting_data();
  void instructionsNameEverySetting();
};

void tst_assets::sounds_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<double>("maxSeconds");
  QStringList sets{QString()};
  sets << packs();
  for (const QString& pack : sets) {
    const QString folder = speechFolder(pack);
    for (const QString& word : wordNames())
      QTest::newRow(qPrintable(folder + word)) << folder + word << wordMaxSeconds;
    for (const Phrase& p : phrases)
      QTest::newRow(qPrintable(folder + p.what)) << folder + p.name << p.maxSeconds;
  }
  QTest::newRow("ChalkBoard sound") << "hono3.WAV" << 1.5;
  QTest::newRow("choice chime") << "ding.WAV" << 1.0;
}

void tst_assets::sounds() {
  QFETCH(QString, name);
  QFETCH(double, maxSeconds);
  const WavContent s = readWav(asset(name));
  QVERIFY2(s.error.isEmpty(), qPrintable(name + ": " + s.error));
  QCOMPARE(s.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
  QCOMPARE(s.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
  QCOMPARE(s.channels, 1);
  QVERIFY2(s.rate == 22050 || s.rate == 44100, qPrintable(QString::number(s.rate)));
  const double seconds = double(s.samples.size()) / s.rate;
  QVERIFY2(seconds > 0.1 && seconds <= maxSeconds, qPrintable(QString::number(seconds)));

  // Heard at once: within the first 5 ms it comes within 34 dB of its peak, as loud as a
  // soft fricative's hiss.
  const size_t within = size_t(s.rate * 5 / 1000);
  const float peak = peakOf(s.samples);
  QVERIFY2(peakOf(s.samples, 0, within) >= peak * std::pow(10.f, -34.f / 20), "the sound starts late");

  // Every sound as loud as every other, in every language, as a listener hears loudness: so
  // no two differ by more than twice the tolerance. Its peaks, between the samples too, stay
  // under the ceiling.
  const double loudness = integratedLoudness(s.samples, s.rate);
  QVERIFY2(std::abs(loudness - targetLufs) <= loudnessTolerance,
           qPrintable(QString::number(loudness, 'f', 1) + " LUFS"));
  const double truePeak = truePeakDb(s.samples);
  QVERIFY2(truePeak <= ceilingDbtp, qPrintable(QString::number(truePeak, 'f', 2) + " dBTP"));

  // No click at either end: it fades in from silence and out to silence, and the last 2 ms
  // are (near) nothing.
  QCOMPARE(s.samples.front(), 0.f);
  QCOMPARE(s.samples.back(), 0.f);
  const size_t tail = size_t(s.rate * 2 / 1000);
  QVERIFY2(peakOf(s.samples, s.samples.size() - tail) < 0.01f, "the sound stops abruptly");
}

void tst_assets::consonants_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("finalConsonant");
  QTest::addColumn<bool>("openVowel");
  for (const SpeechSet& set : speechSets) {
    const QString folder = speechFolder(QString::fromLatin1(set.pack));
    const QStringList finals = QString::fromLatin1(set.finalConsonants).split(' ');
    const QStringList open = QString::fromLatin1(set.openVowels).split(' ');
    for (const QString& word : wordNames()) {
      const QString base = word.chopped(4);
      if (finals.contains(base) || open.contains(base))
        QTest::newRow(qPrintable(folder + word)) << folder + word << finals.contains(base) << open.contains(base);
    }
  }
}

// A word's last consonant is heard: the hiss of "F" and "S", the burst of the T in "eight"
// lie within 25 dB of the vowel (a person's recording: about 20 dB; a voice whose "F" lies
// 38 dB under is heard as "N"). No boom: under 30 % of the loudest 20 ms lies below 400 Hz
// (a person's recording: 7 to 20 %), where a thump at the vowel's edge would set the level.
void tst_assets::consonants() {
  QFETCH(QString, name);
  QFETCH(bool, finalConsonant);
  QFETCH(bool, openVowel);
  const WavContent s = readWav(asset(name));
  QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
  const std::vector<Frame> frames = framesOf(s.samples, s.rate);
  if (finalConsonant) {
    const std::optional<double> depth = finalConsonantDepth(frames);
    QVERIFY2(depth, "no final consonant is heard");
    QVERIFY2(*depth <= 25, qPrintable(QStringLiteral("the final consonant lies %1 dB under the vowel").arg(*depth, 0, 'f', 1)));
  }
  if (openVowel) {
    const double boom = boomShare(frames);
    QVERIFY2(boom <= 0.30, qPrintable(QStringLiteral("%1 % of the loudest 20 ms lies below 400 Hz").arg(100 * boom, 0, 'f', 0)));
  }
}

void tst_assets::ohOh_data() {
  QTest::addColumn<QString>("name");
  QStringList sets{QString()};
  sets << packs();
  for (const QString& pack : sets)
    for (const char* name : {"hono.WAV", "hono2.WAV"})
      QTest::newRow(qPrintable(speechFolder(pack) + name)) << speechFolder(pack) + name;
}

// "Oh oh" is heard as an "uh-oh", not as "hello": two syllables with a clear gap between
// them (a stretch 25 dB under the loudest), the second at least two semitones lower.
void tst_assets::ohOh() {
  QFETCH(QString, name);
  const WavContent s = readWav(asset(name));
  QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
  const std::vector<Frame> frames = framesOf(s.samples, s.rate);
  double loudest = -200;
  for (const Frame& f : frames) loudest = std::max(loudest, f.levelDb);
  std::vector<size_t> loud;
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i].levelDb >= loudest - 10) loud.push_back(i);
  size_t longestGap = 0, gapEnd = 0;
  for (size_t i = loud.front(), run = 0; i <= loud.back(); ++i) {
    run = frames[i].levelDb < loudest - 25 ? run + 1 : 0;
    if (run > longestGap) longestGap = run, gapEnd = i;
  }
  const double gapMs = 5.0 * double(longestGap);
  QVERIFY2(gapMs >= 60 && gapMs <= 300, qPrintable(QStringLiteral("a gap of %1 ms").arg(gapMs)));

  // The pitch of each loud frame (the strongest repetition between 70 and 400 Hz, over
  // 40 ms), and the middle value of each syllable's.
  const size_t hop = size_t(0.005 * s.rate), window = size_t(0.040 * s.rate);
  const auto pitchAt = [&](size_t frame) {
    const size_t at = frame * hop;
    double best = -1, bestLag = 0;
    for (size_t lag = size_t(s.rate / 400); lag <= size_t(s.rate / 70); ++lag) {
      double sum = 0;
      for (size_t i = at; i + lag < std::min(at + window, s.samples.size()); ++i) sum += double(s.samples[i]) * s.samples[i + lag];
      if (sum > best) best = sum, bestLag = double(lag);
    }
    return s.rate / bestLag;
  };
  std::vector<double> first, second;
  for (size_t frame : loud) (frame < gapEnd ? first : second).push_back(pitchAt(frame));
  QVERIFY2(!first.empty() && !second.empty(), "one syllable");
  const auto middle = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double fall = 12 * std::log2(middle(first) / middle(second));
  QVERIFY2(fall >= 2, qPrintable(QStringLiteral("the pitch falls %1 semitones").arg(fall, 0, 'f', 1)));
}

void tst_assets::voicePacksComplete() {
  const QStringList installed = packs();
  for (const QString& pack : requiredPacks) QVERIFY2(installed.contains(pack), qPrintable(pack));
  QStringList expected = speechNames();
  expected.sort();
  for (const QString& pack : installed) {
    const QStringList files = QDir(asset(speechFolder(pack))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, expected);
  }
}

void tst_assets::speechWordsDistinct_data() {
  QTest::addColumn<QString>("pack");
  QTest::newRow("English") << QString();
  for (const QString& pack : packs()) QTest::newRow(qPrintable(pack)) << pack;
}

// Each letter and number sounds like itself: no two are the same take, and no two letters
// share so much of their waveform that a child hears one letter twice. The letters of a
// formant synthesiser said without care reach 0.999 ("ah" and "hah"); a clear voice stays
// well below the limit.
void tst_assets::speechWordsDistinct() {
  QFETCH(QString, pack);
  const QString folder = speechFolder(pack);
  QHash<QByteArray, QString> seen;
  std::map<QString, std::vector<float>> letters;
  for (const QString& name : wordNames()) {
    const WavContent s = readWav(asset(folder + name));
    QVERIFY2(s.error.isEmpty(), qPrintable(folder + name));
    const QByteArray hash = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(s.samples.data()),
                       qsizetype(s.samples.size() * sizeof(float))),
        QCryptographicHash::Sha1);
    QVERIFY2(!seen.contains(hash), qPrintable(name + " sounds exactly like " + seen.value(hash)));
    seen.insert(hash, name);
    if (letterNames().contains(name)) letters[name] = s.samples;
  }

  constexpr double mostShared = 0.995;
  size_t longest = 0;
  for (const auto& [name, samples] : letters) longest = std::max(longest, samples.size());
  const CrossCorrelator correlator(longest);
  struct Letter {
    QString name;
    std::vector<std::complex<double>> spectrum;
    double energy;
  };
  std::vector<Letter> spectra;
  for (const auto& [name, samples] : letters)
    spectra.push_back({name, correlator.spectrum(samples), CrossCorrelator::energy(samples)});
  const auto shares = [&](const Letter& a, const Letter& b, double shared) {
    return QStringLiteral("%1%2 and %3 share %4 of their waveform")
        .arg(folder, a.name, b.name)
        .arg(shared, 0, 'f', 4);
  };
  for (size_t a = 0; a < spectra.size(); ++a)
    for (size_t b = a + 1; b < spectra.size(); b += 2) {
      const size_t c = std::min(b + 1, spectra.size() - 1);
      const auto [ab, ac] = correlator.peaks(spectra[a].spectrum, spectra[a].energy, spectra[b].spectrum,
                                             spectra[b].energy, spectra[c].spectrum, spectra[c].energy);
      QVERIFY2(ab < mostShared, qPrintable(shares(spectra[a], spectra[b], ab)));
      QVERIFY2(ac < mostShared, qPrintable(shares(spectra[a], spectra[c], ac)));
    }
}

void tst_assets::tunes_data() {
  QTest::addColumn<QString>("name");
  for (const char* name : {"music1.mid", "music2.mid", "music3.mid"}) QTest::newRow(name) << name;
}

void tst_assets::tunes() {
  QFETCH(QString, name);
#ifdef TIKKO_HAVE_MIDI_VALIDATOR
  int validatedMs = 0;
  QString why;
  QVERIFY2(validateMidi(asset(name), &validatedMs, &why), qPrintable(why));
  QVERIFY2(validatedMs >= 30000 && validatedMs <= 90000, qPrintable(QString::number(validatedMs)));
#endif
  const Tune t = readTune(readAll(asset(name)));
  QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
  QCOMPARE(t.format, 1);
  QVERIFY(t.tracks >= 3);
  QVERIFY2(t.lengthMs >= 30000 && t.lengthMs <= 90000, qPrintable(QString::number(t.lengthMs)));
  // A melody and an accompaniment on instruments of their own, and percussion on channel 10.
  QVERIFY(t.noteChannels.contains(9));
  QVERIFY(t.noteChannels.size() >= 3);
  for (int channel : t.noteChannels)
    if (channel != 9) QVERIFY2(t.programChannels.contains(channel), qPrintable(QString::number(channel)));
  // Ends cleanly: every note released, and a short breath before the tune starts again.
  QCOMPARE(t.notesLeftSounding, 0);
  const double breath = t.lengthMs - t.lastNoteOffMs;
  QVERIFY2(breath >= 100 && breath <= 3000, qPrintable(QString::number(breath)));
}

void tst_assets::threeDifferentTunes() {
  QSet<QList<int>> melodies;
  for (const char* name : {"music1.mid", "music2.mid", "music3.mid"}) {
    const Tune t = readTune(readAll(asset(QString::fromLatin1(name))));
    QVERIFY2(t.firstMelodyKeys.size() == 16, name);
    melodies.insert(t.firstMelodyKeys);
  }
  QCOMPARE(melodies.size(), 3);
}

void tst_assets::pictures_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QSize>("size");  // of the largest image, the one the windows show
  QTest::addColumn<int>("bits");    // of a bitmap; 0 for an icon
  const QSize icon(32, 32), bigIcon(128, 128), shape(184, 183);
  for (const char* name : {"TEDDY.ICO", "TEDHONO.ICO", "TEDBYE.ICO"})
    QTest::newRow(name) << asset(QString::fromLatin1(name)) << bigIcon << 0;
  for (const char* prefix : {"tri", "dia", "str"})
    for (const char* colour : {"red", "green", "blue", "yel", "org", "purp"}) {
      const QString name = QString::fromLatin1(prefix) + QString::fromLatin1(colour) + ".bmp";
      QTest::newRow(qPrintable(name)) << asset(name) << shape << 24;
    }
  QTest::newRow("title, 16 colours") << stored("title.bmp") << QSize(500, 400) << 4;
  QTest::newRow("board icon") << stored("board.ico") << icon << 0;
  QTest::newRow("GO pointer icon") << stored("go.ico") << icon << 0;
  QTest::newRow("name label pointer icon") << stored("label2.ico") << icon << 0;
  QTest::newRow("board's first teddy") << stored("teddy.ico") << bigIcon << 0;
  QTest::newRow("yellow triangle") << stored("cs_image1.bmp") << shape << 24;
  QTest::newRow("cyan triangle") << stored("cs_image2.bmp") << shape << 24;
  QTest::newRow("cyan diamond, 256 colours") << stored("cs_image3.bmp") << shape << 8;
  QTest::newRow("cyan star") << stored("cs_image4.bmp") << QSize(186, 186) << 24;
  QTest::newRow("Colors and Shapes teddy") << stored("cs_image5.ico") << bigIcon << 0;
  QTest::newRow("ChalkBoard teddy") << stored("chalk_teddy.ico") << bigIcon << 0;
}

void tst_assets::pictures() {
  QFETCH(QString, path);
  QFETCH(QSize, size);
  QFETCH(int, bits);
  const QPixmap picture = tk::readPicture(path);
  QVERIFY2(!picture.isNull(), qPrintable(path));
  QCOMPARE(picture.size(), size);
  if (bits) {
    QCOMPARE(bitmapBits(readAll(path)), bits);
  } else {
    // Every icon also holds the 32x32 image that a small window icon or pointer uses.
    QVERIFY2(iconSizes(path).contains(QSize(32, 32)), qPrintable(path));
    QVERIFY(seeThrough(picture.toImage()) > 0.02);
  }
}

void tst_assets::shapeColours_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QColor>("colour");
  struct { const char* part; QColor colour; } colours[] = {
      {"red", QColor(255, 0, 0)},   {"green", QColor(0, 255, 0)}, {"blue", QColor(0, 0, 255)},
      {"yel", QColor(255, 255, 0)}, {"org", QColor(255, 128, 0)}, {"purp", QColor(255, 0, 255)}};
  for (const char* prefix : {"tri", "dia", "str"})
    for (const auto& c : colours) {
      const QString name = QString::fromLatin1(prefix) + QString::fromLatin1(c.part) + ".bmp";
      QTest::newRow(qPrintable(name)) << asset(name) << c.colour;
    }
  const QColor yellow(255, 255, 0), cyan(0, 255, 255);
  QTest::newRow("cs_image1") << stored("cs_image1.bmp") << yellow;
  QTest::newRow("cs_image2") << stored("cs_image2.bmp") << cyan;
  QTest::newRow("cs_image3") << stored("cs_image3.bmp") << cyan;
  QTest::newRow("cs_image4") << stored("cs_image4.bmp") << cyan;
}

// The shape fills the middle in its own colour, on black.
void tst_assets::shapeColours() {
  QFETCH(QString, path);
  QFETCH(QColor, colour);
  const QImage image = tk::readPicture(path).toImage();
  QVERIFY(!image.isNull());
  QCOMPARE(image.pixelColor(image.width() / 2, 100).rgb(), colour.rgb());
  for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0),
                              QPoint(0, image.height() - 1), QPoint(image.width() - 1, image.height() - 1)})
    QCOMPARE(image.pixelColor(corner).rgb(), QColor(Qt::black).rgb());
}

void tst_assets::pointers_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QPoint>("hotSpot");
  QTest::addColumn<bool>("cursorFile");
  const QPoint topLeft(0, 0);
  QTest::newRow("black teddy") << asset("teddy.cur") << topLeft << true;
  QTest::newRow("white teddy") << asset("teddy2.cur") << topLeft << true;
  QTest::newRow("board teddy with stick") << stored("board.cur") << topLeft << true;
  QTest::newRow("chalk teddy with stick") << stored("chalk.cur") << topLeft << true;
  QTest::newRow("paint brush, at its tip") << stored("brush.cur") << QPoint(1, 30) << true;
  QTest::newRow("pencil, at its point") << stored("eraser.cur") << QPoint(1, 30) << true;
  for (const char* name : {"bar_thin.cur", "bar_medium.cur", "bar_thick.cur"})
    QTest::newRow(name) << stored(QString::fromLatin1(name)) << QPoint(16, 16) << true;
  // Icons used as pointers point with their top-left corner.
  QTest::newRow("GO icon") << stored("go.ico") << topLeft << false;
  QTest::newRow("name label icon") << stored("label2.ico") << topLeft << false;
}

void tst_assets::pointers() {
  QFETCH(QString, path);
  QFETCH(QPoint, hotSpot);
  QFETCH(bool, cursorFile);
  const auto cursor = tk::readCursor(path);
  QVERIFY2(cursor, qPrintable(path));
  QCOMPARE(cursor->pixmap().size(), QSize(32, 32));
  QCOMPARE(cursor->hotSpot(), hotSpot);
  QCOMPARE(tk::cursorHotSpot(readAll(path)).has_value(), cursorFile);
  QVERIFY(seeThrough(cursor->pixmap().toImage()) > 0.02);
  if (cursorFile) {
    QCOMPARE(iconSizes(path), QList<QSize>{QSize(32, 32)});
    // The pixel that points is part of the picture, so the child sees where it points.
    QVERIFY(cursor->pixmap().toImage().pixelColor(hotSpot).alpha() >= 128);
  }
}

void tst_assets::instructions() {
  const QByteArray text = readAll(asset("inst.hin"));
  QVERIFY(text.size() > 1000);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') QVERIFY2(i + 1 < text.size() && text[i + 1] == '\n', "a CR without its LF");
    else if (c == '\n') QVERIFY2(i > 0 && text[i - 1] == '\r', "a line ends in LF alone");
    else QVERIFY2(c >= 0x20 && c < 0x7F, qPrintable(QStringLiteral("byte %1").arg(i)));
  }
}

void tst_assets::instructionsNameEverySetting_data() {
  QTest::addColumn<QString>("caption");
  for (const char* caption :
       {"Volume", "Allow Volume Control", "Disable Volume Control", "Reorder", "Allow Play Only",
        "Allow Play and Record", "Disable recorder", "Cursor", "Pointer", "Teddy",
        "Exit Program on/off", "Goodbye On", "Goodbye Off", "Menu", "\"On\"", "\"Off\"", "Help",
        "Instructions", "About", "Colors and Shapes", "ChalkBoard", "BackGround", "Teddy White",
        "Teddy Black", "Small", "Medium", "Large", "New"})
    QTest::newRow(caption) << QString::fromLatin1(caption);
}

void tst_assets::instructionsNameEverySetting() {
  QFETCH(QString, caption);
  QVERIFY(QString::fromLatin1(readAll(asset("inst.hin"))).contains(caption));
}

QTEST_MAIN(tst_assets)
#include "tst_assets.moc"
