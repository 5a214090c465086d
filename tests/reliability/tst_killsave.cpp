// A recording saved while the program is killed: "voice.wav" always holds a whole recording,
// the one saved before the kill or the one being saved, never a part or a mix of the two.
#include "reliability/SaveLevels.h"
#include "support/Sounds.h"

#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <vector>

namespace {

struct Content {
  bool readable = false;
  sf_count_t frames = 0;
  long recording = -1;  // the one recording every sample belongs to, or -1
};

Content readVoice(const QString& path) {
  Content c;
  const WavContent wav = readWav(path);
  if (!wav.error.isEmpty() && wav.samples.empty()) return c;
  c.readable = wav.channels == 1 && wav.rate == saveRate;
  std::vector<short> samples(wav.samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = short(std::lround(wav.samples[i] * 32768));
  c.frames = sf_count_t(wav.frames());
  c.recording = samples.empty() ? -1 : recordingOf(samples.front());
  for (short s : samples)
    if (recordingOf(s) != c.recording) c.recording = -1;
  return c;
}

// A recording of our own as the file to start from: the recorder records only over a file.
void writeVoice(const QString& path, long recording) {
  SF_INFO info{};
  info.samplerate = saveRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
  QVERIFY(f);
  const std::vector<short> samples(saveFrames, short(std::lround(levelOf(recording) * 32767)));
  sf_writef_short(f, samples.data(), saveFrames);
  sf_close(f);
}

// The last "saved n" the loop printed; -1 before its first.
long lastSaved(const QByteArray& output) {
  long last = -1;
  for (const QByteArray& line : output.split('\n'))
    if (line.startsWith("saved ")) last = line.mid(6).toLong();
  return last;
}

}  // namespace

class KillSaveTest : public QObject {
  Q_OBJECT

 private slots:
  void killedWhileSaving();
};

void KillSaveTest::killedWhileSaving() {
  const quint32 seed = qEnvironmentVariableIsSet("TIKKO_KILL_SEED") ? quint32(qEnvironmentVariableIntValue("TIKKO_KILL_SEED")) : 7u;
  QRandomGenerator random(seed);
  QTemporaryDir dir;
  const QString voice = dir.filePath(QStringLiteral("voice.wav"));
  long next = 0;        // the first recording of the next run
  writeVoice(voice, saveLevels - 1);
  int kept = 0, replaced = 0;
  for (int run = 0; run < 100; ++run) {
    const QString where = QStringLiteral("seed %1, run %2: ").arg(seed).arg(run);
    QProcess loop;
    loop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    loop.start(QStringLiteral(SAVELOOP_PATH), {dir.path(), QString::number(next)});
    QVERIFY2(loop.waitForStarted(30000), qPrintable(where + loop.errorString()));
    // Let it save a few times in the first runs, then kill it at any moment of a save.
    QByteArray output;
    if (run % 10 == 0) {
      while (lastSaved(output) < next + 2 && loop.waitForReadyRead(30000)) output += loop.readAllStandardOutput();
    } else {
      while (lastSaved(output) < next && loop.waitForReadyRead(30000)) output += loop.readAllStandardOutput();
    }
    QThread::usleep(random.bounded(40000));
    loop.kill();  // SIGKILL
    QVERIFY(loop.waitForFinished(30000));
    output += loop.readAllStandardOutput();
    const long saved = lastSaved(output);
    QVERIFY2(saved >= next, qPrintable(where + QStringLiteral("no save before the kill")));

    // The file is whole and readable, and holds the last recording the loop reported saved
    // or the one it was saving when killed.
    const Content c = readVoice(voice);
    QVERIFY2(c.readable, qPrintable(where + QStringLiteral("voice.wav cannot be read")));
    QVERIFY2(c.frames == saveFrames, qPrintable(where + QStringLiteral("%1 frames").arg(c.frames)));
    const long expectedLast = saved % saveLevels, expectedNew = (saved + 1) % saveLevels;
    QVERIFY2(c.recording == expectedLast || c.recording == expectedNew,
             qPrintable(where + QStringLiteral("holds recording %1, not %2 or %3").arg(c.recording).arg(expectedLast).arg(expectedNew)));
    (c.recording == expectedLast ? kept : replaced) += 1;
    next = saved + 2;
  }
  // A killed save leaves its temporary file behind (the rename never happened); it is never
  // taken for the recording.
  const QStringList leftovers = QDir(dir.path()).entryList({QStringLiteral("voice.wav.*")}, QDir::Files);
  qInfo("seed %u: 100 kills; the file held the last saved recording %d times, the one being saved %d times; %lld temporary files left",
        seed, kept, replaced, qsizetype(leftovers.size()));
}

QTEST_GUILESS_MAIN(KillSaveTest)
#include "tst_killsave.moc"
