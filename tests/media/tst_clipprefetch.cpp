// Sounds decoded ahead of their "open": whatever happens to a file between the prefetch and
// the open, the open gets what decoding the file at that moment would give.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "media/Clip.h"
#include "media/ClipPrefetch.h"
#include "media/WavFile.h"
#include "support/Sounds.h"

namespace {

constexpr int fileRate = 22050;
constexpr int mixRate = 48000;

void writeTone(const QString& path, double seconds, double hz) {
  QVERIFY(media::saveWav(path, *media::clipFromMono(toneSamples(hz, int(seconds * 1000), fileRate), fileRate)));
}

enum class Change { None, Rewritten, Removed, OtherRate, NeverThere };

}  // namespace

Q_DECLARE_METATYPE(Change)

class TestClipPrefetch : public QObject {
  Q_OBJECT
 private slots:
  void openGetsWhatDecodingGives_data();
  void openGetsWhatDecodingGives();
  void eachResultIsHandedOutOnce();
};

void TestClipPrefetch::openGetsWhatDecodingGives_data() {
  QTest::addColumn<Change>("change");
  QTest::newRow("unchanged") << Change::None;
  QTest::newRow("rewritten, longer, after the prefetch") << Change::Rewritten;
  QTest::newRow("removed after the prefetch") << Change::Removed;
  QTest::newRow("opened at another rate than prefetched") << Change::OtherRate;
  QTest::newRow("a file that never was there") << Change::NeverThere;
}

void TestClipPrefetch::openGetsWhatDecodingGives() {
  QFETCH(Change, change);
  QTemporaryDir dir;
  QStringList files;
  for (int i = 0; i < 12; ++i) {
    files << dir.filePath(QStringLiteral("s%1.WAV").arg(i));
    if (change != Change::NeverThere) writeTone(files.back(), 0.3 + 0.05 * i, 200 + 50 * i);
  }
  media::prefetchClips(files, mixRate);
  // The worker goes in order: once the second file has opened, the first one has been
  // decoded (or is being decoded) from what the file held before the change.
  const QString& path = files.front();
  QCOMPARE(bool(media::loadClip(files[1], mixRate)), change != Change::NeverThere);
  if (change == Change::Rewritten) writeTone(path, 1.5, 880);
  if (change == Change::Removed) QVERIFY(QFile::remove(path));
  const int rate = change == Change::OtherRate ? 44100 : mixRate;

  QString error, expectedError;
  const auto got = media::loadClip(path, rate, &error);
  const auto expected = media::decodeClip(path, rate, &expectedError);
  QCOMPARE(bool(got), bool(expected));
  QCOMPARE(error, expectedError);
  if (expected) {
    QCOMPARE(got->rate, expected->rate);
    QCOMPARE(got->frames, expected->frames);
    QCOMPARE(got->scale, expected->scale);
    QVERIFY(got->samples == expected->samples);
  }
  // The others still open as they should.
  for (const QString& other : files.mid(2, 3)) {
    const auto a = media::loadClip(other, rate);
    const auto b = media::decodeClip(other, rate);
    QCOMPARE(bool(a), bool(b));
    if (b) QVERIFY(a->samples == b->samples);
  }
}

void TestClipPrefetch::eachResultIsHandedOutOnce() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("once.WAV"));
  writeTone(path, 0.5, 440);
  media::prefetchClips({path}, mixRate);
  // Waits for the worker if it has begun; either way the open gets the clip.
  const auto first = media::loadClip(path, mixRate);
  QVERIFY(first);
  QVERIFY(!media::takePrefetched(path, mixRate));
  const auto second = media::loadClip(path, mixRate);
  QVERIFY(second && second != first && second->samples == first->samples);
}

QTEST_GUILESS_MAIN(TestClipPrefetch)
#include "tst_clipprefetch.moc"
#include "support/Sounds.h"
