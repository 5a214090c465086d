// Files put in the program directory by someone who means harm: a FIFO, a link to an endless
// device, a sparse file whose header claims gigabytes, sounds far too long, instructions
// without a line break. Whatever the kind of file, the board starts as quickly as with good
// files, stays small, still answers and plays, and writes nothing but its own voice.wav.
#include "app/BoardWindow.h"
#include "app/WindowSet.h"
#include "board/BoardDir.h"
#include "board/SoundSlots.h"
#include "help/ReadMeWindow.h"
#include "media/AudioEngine.h"
#include "toolkit/MediaControl.h"
#include "media/doubles/TestAudio.h"
#include "platform/MessageBox.h"
#include "files/SafeFile.h"
#include "support/Heard.h"
#include "support/Windows.h"
#include "toolkit/MultiLineBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QtEndian>

#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr qint64 hangMs = 10000;

enum class Kind { Sound, Picture, Pointer, Tune, Instructions };

// Every file of each kind the board reads, but the sound of tile B, which the checks play.
QStringList filesOf(Kind kind) {
  switch (kind) {
    case Kind::Sound: {
      QStringList files;
      for (int n = 1; n <= 42; ++n)
        if (n != 2 && n != recorderSlot && !slotFile(n).isEmpty()) files << slotFile(n).mid(1);
      return files;
    }
    case Kind::Picture: return {QStringLiteral("TEDDY.ICO"), QStringLiteral("TEDHONO.ICO"), QStringLiteral("TEDBYE.ICO")};
    case Kind::Pointer: return {QStringLiteral("teddy.cur"), QStringLiteral("teddy2.cur")};
    case Kind::Tune: return {QStringLiteral("music1.mid"), QStringLiteral("music2.mid"), QStringLiteral("music3.mid")};
    case Kind::Instructions: return {QStringLiteral("inst.hin")};
  }
  return {};
}

QByteArray wavHeader(int channels, int rate, int bits, quint32 dataBytes) {
  QByteArray wav;
  const auto u32 = [&](quint32 x) { char b[4]; qToLittleEndian(x, b); wav.append(b, 4); };
  const auto u16 = [&](quint16 x) { char b[2]; qToLittleEndian(x, b); wav.append(b, 2); };
  const int block = channels * bits / 8;
  wav.append("RIFF");
  u32(36 + dataBytes);
  wav.append("WAVEfmt ");
  u32(16); u16(1); u16(quint16(channels)); u32(quint32(rate)); u32(quint32(rate * block)); u16(quint16(block)); u16(quint16(bits));
  wav.append("data");
  u32(dataBytes);
  return wav;
}

// 8-bit mono silence at 1000 Hz (the lowest rate the board takes) for `seconds`.
QByteArray lowRateSound(int seconds) {
  return wavHeader(1, 1000, 8, quint32(seconds * 1000)) + QByteArray(seconds * 1000, '\x80');
}

// The start of a file of each kind whose header claims far more than is there.
QByteArray lyingHeader(Kind kind) {
  switch (kind) {
    case Kind::Sound: return wavHeader(8, 48000, 16, 0x7FFFFF00u);
    case Kind::Picture: {  // a bitmap of 7000 x 7000 pixels, 32 bits each: 196 MB, within Qt's own limit
      QByteArray bmp("BM", 2);
      const auto u32 = [&](quint32 x) { char b[4]; qToLittleEndian(x, b); bmp.append(b, 4); };
      const auto u16 = [&](quint16 x) { char b[2]; qToLittleEndian(x, b); bmp.append(b, 2); };
      u32(0x7FFFFFFF); u32(0); u32(54);
      u32(40); u32(7000); u32(7000); u16(1); u16(32); u32(0); u32(0); u32(0); u32(0); u32(0); u32(0);
      return bmp;
    }
    case Kind::Pointer: return QByteArray("\0\0\2\0\1\0\0\0\0\0\20\0\20\0\xff\xff\xff\x7f\26\0\0\0", 22);
    case Kind::Tune: return QByteArray("MThd\0\0\0\6\0\1\xff\xff\0\x60MTrk\x7f\xff\xff\xff", 22);
    case Kind::Instructions: return QByteArray("Tikko\r\n");
  }
  return {};
}

// What one row puts in place of each file of its kind.
using Hostile = std::function<void(const QString& path, Kind kind)>;

void makeFifo(const QString& path, Kind) { QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0); }

Hostile linkTo(const char* device) {
  return [device](const QString& path, Kind) { QVERIFY(QFile::link(QLatin1String(device), path)); };
}

// 2 GiB on the file system, a few kilobytes on the disk.
void sparseWithLyingHeader(const QString& path, Kind kind) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(lyingHeader(kind));
  QVERIFY(f.resize(qint64(2) << 30));
}

// The same contents in every file of the row, written once and hard-linked, so rows stay cheap.
Hostile hardLinked(const QByteArray& bytes) {
  auto first = std::make_shared<QString>();
  return [bytes, first](const QString& path, Kind) {
    if (!first->isEmpty() && ::link(QFile::encodeName(*first).constData(), QFile::encodeName(path).constData()) == 0) return;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
    *first = path;
  };
}

qint64 statusKiB(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field + ':')) return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
  return -1;
}

// From now on the peak resident memory counts afresh; false where the system does not let
// it be reset (the check then takes the resident memory at its end).
bool resetPeakMemory() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1 && refs.flush();
}

// Aborts the test program, naming what hung, when it is not done within its time: a hang
// must fail the test, not wait for CTest's timeout.
class Watchdog {
 public:
  Watchdog(QByteArray what, int seconds)
      : thread_([this, what, seconds] {
          std::unique_lock lock(mutex_);
          if (!done_changed_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
            std::fprintf(stderr, "hung for %d s: %s\n", seconds, what.constData());
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::thread thread_;
};

// The program directory of a board with every kind of file: a tone for each sound slot, the
// teddy pictures, and the bundled pointers, tunes and instructions.
class HostileDir : public BoardDir {
 public:
  HostileDir() {
    for (const char* name : {"teddy.cur", "teddy2.cur", "music1.mid", "music2.mid", "music3.mid", "inst.hin"})
      QFile::copy(QStringLiteral(TIKKO_ASSETS_DIR "/") + QLatin1String(name), file(QLatin1String(name)));
  }
  QByteArray contents(const QString& name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// Starts the board as the program does: its sounds decoded ahead, then the start-up.
BoardWindow& startBoard() {
  media::Sounds::prefetch(WindowSet::startUpWaveFiles(files::programDirectory()));
  return windows().startUp();
}

// Tile B answers and its sound is heard.
void tileBAnswers(BoardWindow& board, const HostileDir& dir) {
  listen(300);  // whatever the start-up played is over
  QTest::mouseClick(find<tk::Label>(board, "B"), Qt::LeftButton);
  QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("B b"));
  QVERIFY(findSound(listen(400), AudioEngine::instance().sampleRate(), dir.wav(2)).found);
}

}  // namespace

class HostileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    useManualAudio();
    platform::setMessageHook([this](const QString& text) { messages_ << text; });
    // What a start-up with good files costs here, under this build and this machine's load.
    for (int i = 0; i < 3; ++i) {
      HostileDir dir;
      QElapsedTimer clock;
      clock.start();
      startBoard();
      usualStartMs_ = i == 0 ? clock.elapsed() : std::min(usualStartMs_, clock.elapsed());
      unloadAllWindows();
    }
    qInfo("a start-up with good files: %lld ms", usualStartMs_);
  }
  void cleanup() {
    unloadAllWindows();
    windows().unload(tk::WindowId::ReadMe);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    messages_.clear();
  }

  void hostileFiles_data();
  void hostileFiles();
  void soundLimits_data();
  void soundLimits();
  void soundsTogetherWithinTheirMemory();
  void fileTurnsIntoFifoWhileRunning();
  void saveReplacesALinkNotItsTarget();
  void unfinishedSavesRemovedAtStartUp();
  void folderNameNotUtf8();
  void noDisplay_data();
  void noDisplay();

 private:
  QStringList messages_;
  qint64 usualStartMs_ = 0;
};

void HostileTest::hostileFiles_data() {
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<Hostile>("hostile");
  const std::pair<Kind, const char*> kinds[] = {{Kind::Sound, "sounds"}, {Kind::Picture, "pictures"},
                                                {Kind::Pointer, "pointers"}, {Kind::Tune, "tunes"},
                                                {Kind::Instructions, "instructions"}};
  for (const auto& [kind, name] : kinds) {
    QTest::addRow("%s: FIFO", name) << kind << Hostile(makeFifo);
    QTest::addRow("%s: link to /dev/zero", name) << kind << linkTo("/dev/zero");
    QTest::addRow("%s: link to /dev/urandom", name) << kind << linkTo("/dev/urandom");
    QTest::addRow("%s: sparse 2 GiB, lying header", name) << kind << Hostile(sparseWithLyingHeader);
    QTest::addRow("%s: a small file, header claiming gigabytes", name) << kind << hardLinked(lyingHeader(kind) + QByteArray(4096, '\0'));
  }
  QTest::newRow("sounds: 1024 channels claimed") << Kind::Sound << hardLinked(wavHeader(1024, 48000, 16, 0x7FFFFF00u) + QByteArray(4096, '\0'));
  QTest::newRow("sounds: an hour at 1000 Hz") << Kind::Sound << hardLinked(lowRateSound(3600));
  QTest::newRow("sounds: a minute and a second at 1000 Hz") << Kind::Sound << hardLinked(lowRateSound(61));
  QTest::newRow("sounds: 59 s at 1000 Hz in every slot") << Kind::Sound << hardLinked(lowRateSound(59));
  QTest::newRow("instructions: one line of a megabyte") << Kind::Instructions << hardLinked(QByteArray(1 << 20, 'w'));
  QTest::newRow("instructions: one line as long as they may be")
      << Kind::Instructions << hardLinked(QByteArray(int(files::maxInstructionsBytes), 'w'));
  QTest::newRow("instructions: nothing but line breaks")
      << Kind::Instructions << hardLinked(QByteArray(int(files::maxInstructionsBytes), '\n'));
}

void HostileTest::hostileFiles() {
  QFETCH(Kind, kind);
  QFETCH(Hostile, hostile);
  const Watchdog watchdog(QTest::currentDataTag(), 60);
  HostileDir dir;
  const QByteArray voice = dir.contents(QStringLiteral("voice.wav"));
  for (const QString& name : filesOf(kind)) {
    QFile::remove(dir.file(name));
    hostile(dir.file(name), kind);
  }
  const qint64 before = statusKiB("VmRSS");
  const bool peakReset = resetPeakMemory();

  QElapsedTimer clock;
  clock.start();
  BoardWindow& board = startBoard();
  const qint64 startMs = clock.elapsed();
  // What reads the file of this kind again after the start-up.
  clock.restart();
  switch (kind) {
    case Kind::Sound: break;  // read at the start-up
    case Kind::Picture: QTest::mouseClick(find<tk::Label>(board, "A"), Qt::LeftButton); break;  // TEDDY.ICO
    case Kind::Pointer: find<QAction>(board, "curteddy")->trigger(); break;
    case Kind::Tune: QTest::mouseClick(find<tk::Label>(board, "Label7"), Qt::LeftButton); break;
    case Kind::Instructions: {
      find<QAction>(board, "insthelp")->trigger();
      auto* readMe = static_cast<ReadMeWindow*>(windows().ifLoaded(tk::WindowId::ReadMe));
      QVERIFY(readMe && readMe->isVisible());
      const tk::MultiLineBox* box = find<tk::MultiLineBox>(readMe, "Text1");
      QCoreApplication::processEvents();  // laid out and painted
      QVERIFY(box->document()->blockCount() <= ReadMeWindow::mostLines);
      for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
        QVERIFY(b.length() <= ReadMeWindow::longestLine + 1);
      break;
    }
  }
  const qint64 useMs = clock.elapsed();
  tileBAnswers(board, dir);
  const qint64 peakMiB = statusKiB(peakReset ? "VmHWM" : "VmRSS") / 1024;
  qInfo("start-up %lld ms (good files: %lld ms), use %lld ms, resident %lld MiB before, peak %lld MiB",
        startMs, usualStartMs_, useMs, before / 1024, peakMiB);

  // Bounds against a hang, not a measure of speed (that is bench/'s): a start-up that waits on
  // a FIFO or reads a device without end takes far longer, and one that reads a file whole
  // shows in the memory below; the sanitizers' slowdown on a loaded machine has taken the
  // worst row to 1.7 s.
  QVERIFY2(startMs <= usualStartMs_ + hangMs, qPrintable(QString::number(startMs)));
  QVERIFY2(useMs <= hangMs, qPrintable(QString::number(useMs)));
  QVERIFY2(peakMiB - before / 1024 < 100, qPrintable(QString::number(peakMiB)));
  QCOMPARE(dir.contents(QStringLiteral("voice.wav")), voice);
  // Only the instructions say when they cannot be read.
  QVERIFY(messages_.size() <= (kind == Kind::Instructions ? 1 : 0));
}

// The longest sound taken is a minute (above 48 kHz: a minute's frames at 48 kHz); rates
// from 1000 Hz to 192 kHz.
void HostileTest::soundLimits_data() {
  QTest::addColumn<QByteArray>("header");
  QTest::addColumn<int>("dataBytes");
  QTest::addColumn<bool>("opens");
  QTest::newRow("a minute at 1000 Hz") << wavHeader(1, 1000, 8, 60000) << 60000 << true;
  QTest::newRow("a minute and a frame at 1000 Hz") << wavHeader(1, 1000, 8, 60001) << 60001 << false;
  QTest::newRow("a second at 999 Hz") << wavHeader(1, 999, 8, 999) << 999 << false;
  QTest::newRow("a second at 192 kHz") << wavHeader(1, 192000, 8, 192000) << 192000 << true;
  QTest::newRow("a second at 192001 Hz") << wavHeader(1, 192001, 8, 192001) << 192001 << false;
  QTest::newRow("a minute's frames at 48 kHz, at 96 kHz")
      << wavHeader(1, 96000, 8, 60 * 48000) << 60 * 48000 << true;
  QTest::newRow("one frame more") << wavHeader(1, 96000, 8, 60 * 48000 + 1) << 60 * 48000 + 1 << false;
  QTest::newRow("8 channels claiming 2 GiB, 4 KiB there") << wavHeader(8, 48000, 16, 0x7FFFFF00u) << 4096 << true;
}

void HostileTest::soundLimits() {
  QFETCH(QByteArray, header);
  QFETCH(int, dataBytes);
  QFETCH(bool, opens);
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("a.WAV"), header + QByteArray(dataBytes, '\x90'));
  MediaControl device;
  device.setDeviceType(QStringLiteral("WaveAudio"));
  device.setFileName(dir.file(QStringLiteral("a.WAV")));
  device.setCommand(QStringLiteral("open"));
  QCOMPARE(device.isOpen(), opens);
}

// The sounds open at once hold 24 MB at most: a sound that would take them past it is
// refused, and closing one makes room again. A recording is never refused.
void HostileTest::soundsTogetherWithinTheirMemory() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("long.WAV"), lowRateSound(59));  // 5.4 MiB at 48 kHz
  std::vector<std::unique_ptr<MediaControl>> devices;
  for (int n = 0; n < 5; ++n) {
    devices.push_back(std::make_unique<MediaControl>());
    devices.back()->setDeviceType(QStringLiteral("WaveAudio"));
    devices.back()->setFileName(dir.file(QStringLiteral("long.WAV")));
    devices.back()->setCommand(QStringLiteral("open"));
  }
  for (int n = 0; n < 5; ++n) QCOMPARE(devices[std::size_t(n)]->isOpen(), n < 4);
  devices[0]->setCommand(QStringLiteral("close"));
  devices[4]->setCommand(QStringLiteral("open"));
  QVERIFY(devices[4]->isOpen());
}

// Every click reads the teddy anew: a FIFO that takes its place later blocks nothing either.
void HostileTest::fileTurnsIntoFifoWhileRunning() {
  const Watchdog watchdog("teddy turned FIFO", 60);
  HostileDir dir;
  BoardWindow& board = startBoard();
  QFile::remove(dir.file(QStringLiteral("TEDDY.ICO")));
  makeFifo(dir.file(QStringLiteral("TEDDY.ICO")), Kind::Picture);
  QTest::mouseClick(find<tk::Label>(board, "A"), Qt::LeftButton);
  QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("A a"));
  tileBAnswers(board, dir);
}

// voice.wav replaced by a link after the start-up: the save replaces the link with the new
// recording and leaves the file it pointed to as it was.
void HostileTest::saveReplacesALinkNotItsTarget() {
  HostileDir dir;
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath(QStringLiteral("precious"));
  const QByteArray precious("not for the recorder to overwrite");
  {
    QFile f(target);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(precious);
  }
  BoardWindow& board = startBoard();
  MediaControl* recorder = board.slot(recorderSlot);
  QVERIFY(recorder->isOpen());
  const QString voice = dir.file(QStringLiteral("voice.wav"));
  QVERIFY(QFile::remove(voice));
  QVERIFY(QFile::link(target, voice));

  const int rate = AudioEngine::instance().sampleRate();
  std::vector<float> talk(static_cast<std::size_t>(rate));
  for (std::size_t i = 0; i < talk.size(); ++i) talk[i] = 0.5f * float(std::sin(2 * M_PI * 440 * double(i) / rate));
  TestAudio::setInput(talk);
  QCOMPARE(board.sounds().record(boardSlot(recorderSlot)), media::SoundResult::Done);
  listen(500);
  board.sounds().stop(boardSlot(recorderSlot));
  QCOMPARE(board.sounds().save(boardSlot(recorderSlot)), media::SoundResult::Done);

  QFile f(target);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), precious);
  const QFileInfo saved(voice);
  QVERIFY(saved.isFile() && !saved.isSymLink());
  QVERIFY(dir.contents(QStringLiteral("voice.wav")).startsWith("RIFF"));
  QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("voice.wav.*")}, QDir::Files | QDir::System).size(), 0);
}

// A save killed between its write and its rename leaves "voice.wav.XXXXXX"; the next start
// removes it, and nothing else: not a save another copy of the program is writing now, not a
// name of another shape, not a link.
void HostileTest::unfinishedSavesRemovedAtStartUp() {
  HostileDir dir;
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.filePath(QStringLiteral("kept"));
  {
    QFile f(outside);
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  const auto age = [&](const QString& name, int seconds) {
    const struct timespec times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    QVERIFY(utimensat(AT_FDCWD, QFile::encodeName(dir.file(name)).constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
  };
  const QStringList old = {QStringLiteral("voice.wav.Ab12Cd"), QStringLiteral("voice.wav.zzzzzz")};
  for (const QString& name : old) {
    dir.writeBytes(name, "RIFF");
    age(name, 3600);
  }
  const QStringList kept = {QStringLiteral("voice.wav.Fresh1"), QStringLiteral("voice.wav.toolong"),
                            QStringLiteral("voice.wav.a-b_cd"), QStringLiteral("voice.wav.LinkIt")};
  dir.writeBytes(kept[0], "RIFF");
  dir.writeBytes(kept[1], "RIFF");
  dir.writeBytes(kept[2], "RIFF");
  QVERIFY(QFile::link(outside, dir.file(kept[3])));
  for (const QString& name : kept.mid(1)) age(name, 3600);

  startBoard();
  for (const QString& name : old) QVERIFY2(!QFileInfo::exists(dir.file(name)), qPrintable(name));
  for (const QString& name : kept) QVERIFY2(QFileInfo(dir.file(name)).isSymLink() || QFileInfo::exists(dir.file(name)), qPrintable(name));
  QVERIFY(QFileInfo::exists(outside));
}

// A program directory whose name holds a Latin-1 byte (not UTF-8): every sound, tune,
// picture and the instructions are found.
void HostileTest::folderNameNotUtf8() {
  HostileDir seed;
  const QByteArray folder = QFile::encodeName(seed.path()) + "/caf\xe9";
  QVERIFY(::mkdir(folder.constData(), 0755) == 0);
  for (const QString& name : QDir(seed.path()).entryList(QDir::Files)) {
    const QByteArray copy = folder + '/' + QFile::encodeName(name);
    QVERIFY(QFile::copy(seed.file(name), QFile::decodeName(copy)) || ::link(QFile::encodeName(seed.file(name)).constData(), copy.constData()) == 0);
  }
  QVERIFY(::chdir(folder.constData()) == 0);
  BoardWindow& board = startBoard();
  for (int n = 1; n <= 42; ++n) QVERIFY2(board.slot(n)->isOpen(), qPrintable(QString::number(n)));
  // Every tile's sound is heard.
  QStringList tiles;
  for (char letter = 'A'; letter <= 'Z'; ++letter) tiles << QString(QLatin1Char(letter));
  for (int number = 1; number <= 10; ++number) tiles << QStringLiteral("C%1").arg(number);
  for (const QString& tile : tiles) {
    listen(300);
    QTest::mouseClick(find<tk::Label>(board, qPrintable(tile)), Qt::LeftButton);
    const std::vector<int> playing = playingSlots(board);
    QVERIFY2(!playing.empty(), qPrintable(tile));
    QVERIFY(findSound(listen(400), AudioEngine::instance().sampleRate(), seed.wav(playing.front())).found);
  }
  QCOMPARE(find<tk::Image>(board, "Image1")->pictureSource(), QStringLiteral("./TEDDY.ICO"));  // the click read it
  QTest::mouseClick(find<tk::Label>(board, "Label7"), Qt::LeftButton);
  QVERIFY(board.slot(musicSlot)->isOpen());
  find<QAction>(board, "insthelp")->trigger();
  QVERIFY(messages_.isEmpty());
  unloadAllWindows();
  QVERIFY(::chdir(QFile::encodeName(seed.path()).constData()) == 0);
}

// Without a display the program says so and ends with status 1, not an abort: in one line
// when none is named, in its last line when the one named cannot be reached.
void HostileTest::noDisplay_data() {
  QTest::addColumn<QString>("display");
  QTest::newRow("none named") << QString();
  QTest::newRow("one that cannot be reached") << QStringLiteral(":31999");
}

void HostileTest::noDisplay() {
  QFETCH(QString, display);
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
  if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(TIKKO_PROGRAM), {});
  QVERIFY(program.waitForFinished(30000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 1);
  const QList<QByteArray> lines = program.readAllStandardError().trimmed().split('\n');
  if (display.isEmpty()) QCOMPARE(lines.size(), 1);
  QVERIFY2(lines.last().startsWith("tikko: ") && lines.last().contains("display"), lines.last().constData());
}

QTEST_MAIN(HostileTest)
#include "tst_hostile.moc"
