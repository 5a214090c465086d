// The multimedia device on the real engine: real files decoded and mixed, heard through the
// manual output.
#include <QFile>
#include <QSignalSpy>
#include <QAbstractButton>
#include <QTimer>
#include <QTest>

#include "media/AudioEngine.h"
#include "media/MediaControl.h"
#include "support/Heard.h"
#include "support/ProgramDir.h"
#include "media/SmallMidi.h"

namespace {

// The manual output is set up at this rate and the sound matching is told the same one, so a
// millisecond is 48 frames in every sum below.
constexpr int rate = 48000;

// Takes the next `ms` of the mix, two floats to a frame. Sound time in these tests moves on by
// what is pulled here, so positions can be compared exactly. It multiplies before dividing: 40 ms
// is 48000 * 40 / 1000 = 1920 frames. Above 44739 ms the product would overflow an int.
std::vector<float> pullMs(int ms) { return AudioEngine::instance().pull(rate * ms / 1000); }

// Joins successive pulls into one stretch, so a sound that runs across two of them is found whole
// and its frame counts from the first pull.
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
  // The type and the file name have to be set by now, since this opens the device at once. With a
  // file that does not exist the device stays closed, which the "failed to open" state relies on.
  d->setCommand(QStringLiteral("Open"));
  return d;
}

// An empty path still gives an open device, one with nothing to play. The "sequencer without tune"
// state and the timer test both use that.
std::unique_ptr<MediaControl> sequencer(const QString& path) {
  auto d = std::make_unique<MediaControl>();
  d->setDeviceType(QStringLiteral("Sequencer"));
  d->setFileName(path);
  d->setCommand(QStringLiteral("open"));
  return d;
}

// Where a device stands before and after a command, in the state x command table.
enum class Pos { Same, Start, End };

// What a command must leave behind. `pos` counts only when `open` is true, as a closed device
// always has to report position 0.
struct Expect {
  bool open;
  bool playing;
  Pos pos;
};

}  // namespace

// QtTest keeps table cells as QVariant, so addColumn and QFETCH need the type declared. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Expect)

class TestMediaControl : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { AudioEngine::useManualOutput(rate, 256); }
  // All tests share the one engine, so a tail left over from one would be mixed into the next.
  void cleanup() { pullMs(200); }  // let whatever still plays finish

  void waveIsHeardInTheMix();
  void playPrevPlayIsHeardTwiceFromTheStart();
  void twoDevicesPlayTogether();
  void stopKeepsThePositionAndPlayGoesOn();
  void everyCommandInEveryState_data();
  void everyCommandInEveryState();

  void tuneAdvancesToItsLengthAndStaysThere();
  void statusUpdateOnlyWhileConnectedAndOpen();
  void tuneIsHeardAndStopsWhenStopped();
  void barRaisesClicksAndHonoursRecordEnabled();
};

void TestMediaControl::waveIsHeardInTheMix() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  dir.writeTone(QStringLiteral("b.WAV"), 660, 300);
  auto dev = waveDevice(dir, QStringLiteral("a.WAV"));
  QVERIFY(dev->isOpen());
  QCOMPARE(dev->length(), 300);

  // A lead of 40 ms puts the start of the sound at a known place, frame 1920, rather than at the
  // very beginning of the mix.
  std::vector<float> mix = pullMs(40);
  dev->setCommand(QStringLiteral("play"));
  // "prev" during play sets the position back to 0 without cutting the sound off. That is why the
  // tone is still heard whole and the position at the end is 0, not 300.
  dev->setCommand(QStringLiteral("prev"));
  append(mix, pullMs(500));

  const Match heard = findSound(mix, rate, dir.file(QStringLiteral("a.WAV")));
  QVERIFY2(heard.found, qPrintable(QString::number(heard.score)));
  QVERIFY(std::abs(heard.frame - rate * 40 / 1000) < 256);
  QCOMPARE(countSound(mix, rate, dir.file(QStringLiteral("a.WAV"))), 1);
  // This tone was never played, so finding it would mean the matching accepts anything.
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
  // 400 ms outlasts the 300 ms tone, so the first playing is over before the second "play", which
  // needs no seek because "prev" has left the position at 0.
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
  // Each tone is looked for in a mix that holds the other as well, so the score is held to a bound
  // of its own here.
  QVERIFY(findSound(mix, rate, dir.file(QStringLiteral("a.WAV"))).score > 0.6);
  QVERIFY(findSound(mix, rate, dir.file(QStringLiteral("b.WAV"))).score > 0.6);
  QVERIFY(peak(mix) < 1.0f);
}

void TestMediaControl::stopKeepsThePositionAndPlayGoesOn() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 600);
  auto dev = waveDevice(dir, QStringLiteral("a.WAV"));
  // Command words work in any letter case, hence "PLAY" and "Stop" here.
  dev->setCommand(QStringLiteral("PLAY"));
  pullMs(200);
  QVERIFY(dev->isPlaying());
  QCOMPARE(dev->position(), 200);
  dev->setCommand(QStringLiteral("Stop"));
  QVERIFY(!dev->isPlaying());
  const std::vector<float> quiet = pullMs(100);
  // 10 ms is 480 frames of two floats, so the first 960 floats may hold the fade and everything
  // after them must be exactly zero.
  QVERIFY(peak(std::vector<float>(quiet.begin() + 2 * 480, quiet.end())) == 0.0f);  // faded within 10 ms
  QCOMPARE(dev->position(), 200);
  dev->setCommand(QStringLiteral("play"));
  // 200 ms already played and 500 more would make 700, but the position stops at the length, 600.
  pullMs(500);
  QCOMPARE(dev->position(), 600);  // played to its end, and stands there
  QVERIFY(!dev->isPlaying());
  dev->setCommand(QStringLiteral("play"));  // nothing left to play
  QVERIFY(!dev->isPlaying());
  QCOMPARE(peak(pullMs(50)), 0.0f);
}

// Crosses 11 states with 9 commands, 99 rows. The expected result follows from each state's flags,
// so a new state needs only its flags here and a way to be reached in the test itself.
void TestMediaControl::everyCommandInEveryState_data() {
  // Each state is made on a 300 ms wave or a 1000 ms tune; playing states have run 100 ms.
  QTest::addColumn<QString>("state");
  QTest::addColumn<QString>("command");
  QTest::addColumn<Expect>("expect");
  constexpr Expect closed{false, false, Pos::Start};
  struct Row {
    const char* state;
    bool open, playing;  // before the command
    bool atEnd;
    bool hasSound;       // open with something to play
    bool canOpen;        // "open" would succeed
  };
  const Row states[] = {
      {"never opened", false, false, false, false, true},
      {"failed to open", false, false, false, false, false},
      {"closed", false, false, false, false, true},
      {"wave at start", true, false, false, true, true},
      {"wave playing", true, true, false, true, true},
      {"wave stopped midway", true, false, false, true, true},
      {"wave played to the end", true, false, true, true, true},
      {"sequencer without tune", true, false, false, false, true},
      {"tune paused", true, false, false, true, true},
      {"tune playing", true, true, false, true, true},
      {"tune at its end", true, false, true, true, true},
  };
  for (const Row& r : states) {
    const QString st = QLatin1String(r.state);
    const auto row = [&](const char* cmd, Expect e) {
      QTest::addRow("%s / %s", r.state, cmd) << st << QString::fromLatin1(cmd) << e;
    };
    // Where a command that does not move the position leaves it. At the end the length is asked
    // for by name, which also checks that the state really got there.
    const Pos here = r.atEnd ? Pos::End : Pos::Same;
    // Opening an open device again stops it and returns it to the start.
    row("open", r.canOpen ? Expect{true, false, Pos::Start} : closed);
    row("close", closed);
    // "play" starts only what has something left: a wave at its end gives false || (true &&
    // !true), so it stays silent and stands at its end.
    row("play", Expect{r.open, r.playing || (r.hasSound && !r.atEnd), here});
    row("prev", Expect{r.open, r.playing, Pos::Start});
    row("seek", Expect{r.open, r.playing, Pos::Start});
    row("stop", Expect{r.open, false, here});
    row("save", Expect{r.open, r.playing, here});
    row("rewind", Expect{r.open, r.playing, here});  // not a command word
    row("", Expect{r.open, r.playing, here});
  }
}

void TestMediaControl::everyCommandInEveryState() {
  QFETCH(QString, state);
  QFETCH(QString, command);
  QFETCH(Expect, expect);
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeTone(QStringLiteral("a.WAV"), 440, 300);
  dir.writeBytes(QStringLiteral("music1.mid"), smallmidi::tune(2));

  std::unique_ptr<MediaControl> dev;
  // The state's name steers the set-up from here on, by its first word, its ending or the word
  // "end" within it. Renaming a state in the table can change what is built.
  const bool tune = state.startsWith(QLatin1String("tune")) || state.startsWith(QLatin1String("sequencer"));
  if (tune) {
    dev = sequencer(state.contains(QLatin1String("without")) ? QString() : dir.file(QStringLiteral("music1.mid")));
  } else if (state == QLatin1String("never opened")) {
    // Fully prepared but never told to open, so commands meet a device that has a file and is
    // still closed.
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
    // Longer than both the 300 ms wave and the 1000 ms tune, so either one has reached its end.
    pullMs(1200);
    dev->setCommand(QStringLiteral("stop"));
  }
  // Both are read before the command, because "close" sets them to 0. For a wave stopped midway
  // `before` is 100: "save" must leave 100, "prev" must give 0.
  const int before = dev->position();
  const int length = dev->length();

  dev->setCommand(command);

  // The last word is kept as given, even one that is no command, such as "rewind".
  QCOMPARE(dev->command(), command);
  QCOMPARE(dev->isOpen(), expect.open);
  QCOMPARE(dev->isPlaying(), expect.playing);
  const int wanted = expect.pos == Pos::Start ? 0 : expect.pos == Pos::End ? length : before;
  QCOMPARE(dev->position(), expect.open ? wanted : 0);
  if (!expect.open) QCOMPARE(dev->length(), 0);
}

void TestMediaControl::tuneAdvancesToItsLengthAndStaysThere() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("music1.mid"), smallmidi::tune(2));
  auto dev = sequencer(dir.file(QStringLiteral("music1.mid")));
  QVERIFY(dev->isOpen());
  // The tunes last 500 ms for each unit asked for, so tune(2) is 1000 ms.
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
  // The status comes from a QTimer, which needs the event loop; this wait runs it, and the pulled
  // sound plays no part.
  QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 3, 10000);  // still raised after the end
  dev->setCommand(QStringLiteral("close"));
  spy.clear();
  // Five intervals of 20 ms, enough for a timer left running to show itself.
  QTest::qWait(100);
  QCOMPARE(spy.count(), 0);

  // A device nobody listens to runs no timer; connecting starts it, disconnecting stops it.
  auto quiet = sequencer(QString());
  quiet->setUpdateInterval(10);
  // Found by its object name, which the control therefore has to keep.
  const auto* timer = quiet->findChild<QTimer*>(QStringLiteral("StatusTimer"));
  QVERIFY(timer && !timer->isActive());
  {
    // The spy is the only listener, and leaving this block destroys it and so disconnects the
    // signal.
    QSignalSpy late(quiet.get(), &MediaControl::StatusUpdate);
    QVERIFY(timer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(late.count() >= 1, 10000);
  }
  QTRY_VERIFY(!timer->isActive());
  const auto conn = connect(quiet.get(), &MediaControl::StatusUpdate, this, [] {});
  QVERIFY(timer->isActive());
  // An interval of 0 has to stop the timer although a listener is connected; a QTimer running at 0
  // would fire on every pass of the event loop.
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
  // The click on the disabled button must leave the count at 1.
  QTest::mouseClick(dev.recordButton(), Qt::LeftButton);
  QCOMPARE(record.count(), 1);
  QVERIFY(!dev.isOpen());  // the bar only reports: the window sends the commands itself
  dev.setRecordEnabled(true);
  QTest::mouseClick(dev.recordButton(), Qt::LeftButton);
  QCOMPARE(record.count(), 2);

  dev.setTabStop(false);  // still takes the focus when asked
  dev.activateWindow();
  dev.setFocus();
  // The window system grants activation and focus later, so this has to wait.
  QTRY_VERIFY(dev.hasFocus());
  dev.hide();
  QVERIFY(!dev.isVisible());
}

void TestMediaControl::tuneIsHeardAndStopsWhenStopped() {
  // Without a SoundFont the notes would make no sound and the loudness checks below could not
  // pass, so the test is skipped.
  if (!QFile::exists(QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")) &&
      !QFile::exists(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")))
    QSKIP("no General MIDI SoundFont installed");
  ProgramDir dir(ProgramDir::Seed::Empty);
  // 2000 ms of tune, of which only 600 are played, so the second "play" has plenty left.
  dir.writeBytes(QStringLiteral("music1.mid"), smallmidi::tune(4));
  auto dev = sequencer(dir.file(QStringLiteral("music1.mid")));
  QCOMPARE(peak(pullMs(100)), 0.0f);
  dev->setCommand(QStringLiteral("play"));
  QVERIFY(peak(pullMs(300)) > 0.05f);
  dev->setCommand(QStringLiteral("stop"));
  pullMs(1500);  // the note releases
  QVERIFY(peak(pullMs(200)) < 0.001f);
  // The position stands still through the silence pulled after "stop", and the second "play" goes
  // on from there.
  const int at = dev->position();
  dev->setCommand(QStringLiteral("play"));
  QVERIFY(peak(pullMs(300)) > 0.05f);
  QCOMPARE(dev->position(), at + 300);
}

QTEST_MAIN(TestMediaControl)
#include "tst_mediacontrol.moc"
