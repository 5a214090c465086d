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
#include <cmath>
#include <complex>
#include <map>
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
  // The plain product: std::complex's operator* also handles infinities, at several times
  // the cost, and there are none here.
  static std::complex<double> times(std::complex<double> a, std::complex<double> b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
  }
  void transform(std::vector<std::complex<double>>& x, bool inverse) const {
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
  size_t size_ = 1;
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

  const double peakDb = 20 * std::log10(peak);
  QVERIFY2(peakDb >= -1.5 && peakDb <= -0.5, qPrintable(QString::number(peakDb) + " dBFS"));

  // No click at the end: the last 2 ms fade to (near) nothing.
  const size_t tail = size_t(s.rate * 2 / 1000);
  QVERIFY2(peakOf(s.samples, s.samples.size() - tail) < 0.01f, "the sound stops abruptly");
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
