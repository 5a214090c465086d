// The voice recorder: its menu, the switch between the music strip and the recorder panel,
// and recordings made from the engine's test input.
#include "app/BoardWindow.h"
#include "board/BoardDir.h"
#include "board/SoundSlots.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "support/Windows.h"

#include <QApplication>
#include <QTest>
#include <QSignalSpy>

#include "support/Heard.h"
#include "support/Permissions.h"
#include "support/Sounds.h"

#include <QAbstractButton>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// A second of a tone at `hz`, repeated for `seconds`, at the engine's rate: what the
// microphone hears.
std::vector<float> voiceInput(double hz, int seconds) {
  // The length is passed on in milliseconds, so 8 seconds becomes 8000. Taking the engine's own
  // rate lets a saved recording be compared with this input index by index.
  return toneSamples(hz, 1000 * seconds, AudioEngine::instance().sampleRate());
}

// The samples of a 16-bit mono PCM WAV file as the engine writes it; empty when it is not one.
std::vector<float> wavSamples(const QString& path, int* rate = nullptr) {
  const WavContent wav = readWav(path);
  // A file that is refused leaves *rate untouched, so a caller that starts it at 0 sees 0 beside
  // the empty result.
  if (!wav.error.isEmpty() || !wav.pcm16Wav || wav.channels != 1) return {};
  if (rate) *rate = wav.rate;
  return wav.samples;
}

// The largest difference between a saved recording and what went in, sample by sample.
float difference(const std::vector<float>& saved, const std::vector<float>& input) {
  float worst = 0;
  // Only the part that both have is compared, and an empty recording gives 0, a perfect match.
  // Callers therefore check the number of saved samples first.
  for (std::size_t i = 0; i < saved.size() && i < input.size(); ++i) worst = std::max(worst, std::fabs(saved[i] - input[i]));
  return worst;
}

// A grown-up's or the child's step on the recorder.
void perform(BoardWindow& board, const QString& step) {
  // The steps are plain strings so that data rows can list them; a string that matches none of
  // these does nothing. The mode steps trigger the menu actions directly, without opening the
  // menu.
  if (step == QLatin1String("play only")) find<QAction>(board, "RecordPlay")->trigger();
  if (step == QLatin1String("play and record")) find<QAction>(board, "menrecord")->trigger();
  if (step == QLatin1String("disable")) find<QAction>(board, "mennorecord")->trigger();
  if (step == QLatin1String("tick") || step == QLatin1String("clear")) {
    // A failed check in this helper marks the running test as failed but returns only from the
    // helper, so the caller still goes on to its next step.
    QVERIFY(find<tk::CheckBox>(board, "Check1")->isVisible());
    // The click toggles the box, so "tick" needs it clear beforehand and "clear" needs it ticked.
    // The comparison that follows catches a step asked for in the wrong state.
    QTest::mouseClick(find<tk::CheckBox>(board, "Check1"), Qt::LeftButton, {}, find<tk::CheckBox>(board, "Check1")->rect().center());
    QCOMPARE(find<tk::CheckBox>(board, "Check1")->isChecked(), step == QLatin1String("tick"));
  }
}

// isHidden() looks at the widget's own state, while isVisible() would also be false whenever a
// parent is hidden. This tells what the board did to this one widget.
bool shown(const QWidget* w) { return !w->isHidden(); }

// Shows the recorder panel in the play and record mode.
void showRecorder(BoardWindow& board) {
  // The mode has to come first: the box is hidden while the recorder is off, and ticking checks
  // that it is visible.
  perform(board, QStringLiteral("play and record"));
  perform(board, QStringLiteral("tick"));
}

// One second of recording, then the timer's tick; returns what the display shows after it.
QString secondGoesBy(BoardWindow& board) {
  // The sound moves on before the tick is emitted by hand, so at tick n the recording holds n full
  // seconds. In the other order the sixth tick would end it after five.
  listen(1000);
  emit find<tk::Timer>(board, "Timer1")->Tick();
  return find<tk::Label>(board, "Label1")->text();
}

}  // namespace

// Each test function builds its own WindowFixture, so no board state passes from one row to the
// next. The audio engine and its test input are shared by the whole process, so a test that
// records sets its input before it presses Record.
class RecorderTest : public QObject {
  Q_OBJECT

 private slots:
  // This runs once before all the tests. Sound then moves on only by what a test listens to, which
  // is what makes exact checks such as a position of 300 possible.
  void initTestCase() { TestAudio::useManualOutput(); }

  void menuFollowsTheMode_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("playOnlyItem");
    QTest::addColumn<bool>("playAndRecordItem");
    QTest::addColumn<bool>("disableItem");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("playAndRecordCaption");
    QTest::addColumn<bool>("playOnlyCaption");
    QTest::addColumn<bool>("recordUsable");
    // The item for the mode in force is the one greyed out, so at start that is the disable item.
    // Record counts as usable here even though the recorder is off.
    QTest::newRow("off at start") << QStringList{} << true << true << false
                                  << false << false << false << true;
    QTest::newRow("play only") << QStringList{"play only"} << false << true << true
                               << true << false << true << false;
    QTest::newRow("play and record") << QStringList{"play and record"} << true << false << true
                                     << true << true << false << true;
    QTest::newRow("play only after play and record")
        << QStringList{"play and record", "play only"} << false << true << true
        << true << false << true << false;
    // Disabling does not reset whether Record is usable: it stays false as "play only" left it,
    // although the same off mode at start has it true.
    QTest::newRow("off after play only") << QStringList{"play only", "disable"} << true << true << false
                                         << false << false << false << false;
  }
  void menuFollowsTheMode() {
    QFETCH(QStringList, steps);
    QFETCH(bool, playOnlyItem);
    QFETCH(bool, playAndRecordItem);
    QFETCH(bool, disableItem);
    QFETCH(bool, box);
    QFETCH(bool, playAndRecordCaption);
    QFETCH(bool, playOnlyCaption);
    QFETCH(bool, recordUsable);
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    for (const QString& step : steps) perform(f, step);
    // The item states are read only once the menu has been opened, as a user would see them.
    openMenu(find<QMenu>(f, "Menurecorder"));
    QCOMPARE(find<QAction>(f, "RecordPlay")->isEnabled(), playOnlyItem);
    QCOMPARE(find<QAction>(f, "menrecord")->isEnabled(), playAndRecordItem);
    QCOMPARE(find<QAction>(f, "mennorecord")->isEnabled(), disableItem);
    QCOMPARE(shown(find<tk::CheckBox>(f, "Check1")), box);
    QCOMPARE(shown(find<tk::Label>(f, "Label5")), playAndRecordCaption);
    QCOMPARE(shown(find<tk::Label>(f, "Label10")), playOnlyCaption);
    // The slot's own property and the real button are checked separately, since one could change
    // without the other.
    QCOMPARE(f.slot(recorderSlot)->recordEnabled(), recordUsable);
    QCOMPARE(f.slot(recorderSlot)->recordButton()->isEnabled(), recordUsable);
  }

  // The panel and the music strip take turns at the top of the board. "Record" shows only
  // with the panel, and only in the play and record mode.
  void panelAndMusicStripSwap_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("recordCaption");
    QTest::addColumn<bool>("recordUsable");
    QTest::addColumn<bool>("musicStrip");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("play only, ticked") << QStringList{"play only", "tick"}
                                       << true << false << false << false << true << true;
    QTest::newRow("play and record, ticked") << QStringList{"play and record", "tick"}
                                             << true << true << true << false << true << true;
    QTest::newRow("play only, ticked and cleared") << QStringList{"play only", "tick", "clear"}
                                                   << false << false << false << true << true << false;
    // Clearing the box hides the "Record" caption with the panel but leaves the button usable, so
    // the mode survives until the box is ticked again.
    QTest::newRow("play and record, ticked and cleared")
        << QStringList{"play and record", "tick", "clear"}
        << false << false << true << true << true << false;
    QTest::newRow("record caption waits for the panel") << QStringList{"play and record"}
                                                        << false << false << true << true << true << false;
    QTest::newRow("record taken away while the panel shows")
        << QStringList{"play and record", "tick", "play only"}
        << true << false << false << false << true << true;
    QTest::newRow("record given while the panel shows")
        << QStringList{"play only", "tick", "play and record"}
        << true << true << true << false << true << true;
    // Disabling does what clearing the box does and also unticks and hides the box, so the panel
    // cannot stay behind without a control to close it.
    QTest::newRow("disabled while the panel shows") << QStringList{"play and record", "tick", "disable"}
                                                    << false << false << true << true << false << false;
  }
  void panelAndMusicStripSwap() {
    QFETCH(QStringList, steps);
    QFETCH(bool, panel);
    QFETCH(bool, recordCaption);
    QFETCH(bool, recordUsable);
    QFETCH(bool, musicStrip);
    QFETCH(bool, box);
    QFETCH(bool, ticked);
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    for (const QString& step : steps) {
      // Text and focus are set afresh before each step. An empty display or a focus on Text1
      // afterwards can then only come from that step, not from an earlier one.
      find<tk::Label>(f, "Label1")->setCaption(QStringLiteral("A a"));
      f.slot(1)->setFocus();
      perform(f, step);
      // These three steps swap the panel and the strip, and they empty the display and move the
      // focus. Choosing a mode must leave the display text alone, even when the panel is showing.
      const bool switched = step == QLatin1String("tick") || step == QLatin1String("clear") ||
                            step == QLatin1String("disable");
      QCOMPARE(find<tk::Label>(f, "Label1")->text().isEmpty(), switched);
      if (switched) QCOMPARE(QApplication::focusWidget(), find<tk::TextBox>(f, "Text1"));
    }
    QCOMPARE(shown(f.slot(recorderSlot)), panel);
    QCOMPARE(shown(find<tk::Label>(f, "Label4")), panel);
    QCOMPARE(shown(find<tk::Label>(f, "Label3")), recordCaption);
    QCOMPARE(f.slot(recorderSlot)->recordEnabled(), recordUsable);
    for (QWidget* music : {find<tk::Label>(f, "Label7"), find<tk::Label>(f, "Label8"), find<tk::Label>(f, "Label9"), find<tk::Label>(f, "Stopmusic")}) QCOMPARE(shown(music), musicStrip);
    QVERIFY(find<tk::Label>(f, "Startmusic")->isHidden());
    QCOMPARE(shown(find<tk::CheckBox>(f, "Check1")), box);
    QCOMPARE(find<tk::CheckBox>(f, "Check1")->isChecked(), ticked);
    // Without the box neither mode caption may remain. Which of the two shows while the box is
    // there is checked in menuFollowsTheMode.
    if (!box) QVERIFY(!shown(find<tk::Label>(f, "Label5")) && !shown(find<tk::Label>(f, "Label10")));
  }

  // Ticking stops the tune without rewinding it, so the repeat check leaves it alone; clearing
  // the box does not bring it back.
  void tickingStopsTheTuneWhereItIs() {
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    MediaControl* music = f.slot(musicSlot);
    writeTune(fixture.dir(), "music1.mid", 2);
    emit find<tk::Label>(f, "Label7")->Click();
    listen(300);
    perform(f, QStringLiteral("play only"));
    perform(f, QStringLiteral("tick"));
    QVERIFY(!music->isPlaying());
    // The position is exactly the 300 that was listened to before the tick. A stop that rewound
    // the tune would give 0.
    QCOMPARE(music->position(), 300);
    perform(f, QStringLiteral("clear"));
    for (int i = 0; i < 3; ++i) {
      // A new spy in each round counts only the checks made from then on, so each round waits for
      // a fresh one. Had any check restarted the tune, the 500 listened to after it would move the
      // position away from 300.
      QSignalSpy checks(music, &MediaControl::StatusUpdate);
      QTRY_VERIFY_WITH_TIMEOUT(!checks.isEmpty(), 5000);  // a repeat check has run
      listen(500);
    }
    QVERIFY(!music->isPlaying());
    QCOMPARE(music->position(), 300);
  }

  // Record counts six seconds on the display and then writes what the microphone heard to
  // "/voice.wav", replacing the recording that was there; Play then plays it from its start.
  // The count goes on while the board is hidden behind another window.
  void recordAndPlayBack_data() {
    QTest::addColumn<bool>("boardHidden");
    QTest::newRow("board showing") << false;
    QTest::newRow("board hidden") << true;
  }
  void recordAndPlayBack() {
    QFETCH(bool, boardHidden);
    WindowFixture fixture(ProgramDir::Seed::Assets);
    BoardWindow& f = fixture.showBoard();
    const QString voice = fixture.dir().file(QStringLiteral("voice.wav"));
    const int rate = AudioEngine::instance().sampleRate();
    // Eight seconds are more than the six that get recorded, so the input does not run out before
    // the last tick.
    const std::vector<float> input = voiceInput(330, 8);
    TestAudio::setInput(input);
    showRecorder(f);

    QTest::mouseClick(f.slot(recorderSlot)->recordButton(), Qt::LeftButton);
    QStringList display{find<tk::Label>(f, "Label1")->text()};
    QCOMPARE(find<tk::Image>(f, "Image1")->pictureSource(), fixture.dir().file(QStringLiteral("TEDBYE.ICO")));
    QVERIFY(find<tk::Timer>(f, "Timer1")->isEnabled());
    QCOMPARE(find<tk::Timer>(f, "Timer1")->interval(), 1000);
    // The board is hidden only after the press, because the mouse click needs the button on
    // screen.
    if (boardHidden) f.hide();
    for (int tick = 1; tick <= 6; ++tick) display << secondGoesBy(f);
    // Seven entries come from one press and six ticks: "Talk" at the press, the numbers at ticks 1
    // to 5, and "Stop" in place of a 6.
    QCOMPARE(display, (QStringList{"Talk", "1", "2", "3", "4", "5", "Stop"}));
    QVERIFY(!find<tk::Timer>(f, "Timer1")->isEnabled());

    int savedRate = 0;
    const std::vector<float> saved = wavSamples(voice, &savedRate);
    QCOMPARE(savedRate, rate);
    QCOMPARE(saved.size(), std::size_t(6 * rate));
    // One step of a 16-bit sample is 1/32768, about 0.00003, so the limit allows for rounding but
    // not for a shifted or damaged recording.
    QVERIFY(difference(saved, input) < 0.001f);

    if (boardHidden) {
      f.show();
      // focusWidget() gives a widget only while a window of the program is active, so the board
      // must be active again before the focus check after Play.
      QApplication::setActiveWindow(&f);
      QVERIFY(QTest::qWaitForWindowActive(&f));
    }
    f.slot(1)->setFocus();
    QTest::mouseClick(f.slot(recorderSlot)->playButton(), Qt::LeftButton);
    QCOMPARE(find<tk::Label>(f, "Label1")->text(), QStringLiteral("Message"));
    QCOMPARE(QApplication::focusWidget(), find<tk::TextBox>(f, "Text1"));
    // Half a second more than the six recorded leaves room for the whole recording to be found,
    // even if it starts slightly late.
    const Match heard = findSound(listen(6500), rate, voice);
    QVERIFY(heard.found);
    // The sound must begin within a hundredth of a second; at a rate of 48000 that is fewer than
    // 480 frames.
    QVERIFY(heard.frame < rate / 100);
  }

  // Record pressed again starts the recording again from the beginning of the file, but the
  // count goes on: the recording still ends six ticks after the first press.
  void recordPressedAgainWhileRecording() {
    WindowFixture fixture(ProgramDir::Seed::Assets);
    BoardWindow& f = fixture.showBoard();
    const int rate = AudioEngine::instance().sampleRate();
    const std::vector<float> input = voiceInput(440, 8);
    TestAudio::setInput(input);
    showRecorder(f);
    emit f.slot(recorderSlot)->RecordClick();
    QStringList display{find<tk::Label>(f, "Label1")->text()};
    display << secondGoesBy(f) << secondGoesBy(f);
    emit f.slot(recorderSlot)->RecordClick();
    display << find<tk::Label>(f, "Label1")->text();
    for (int tick = 3; tick <= 6; ++tick) display << secondGoesBy(f);
    QCOMPARE(display, (QStringList{"Talk", "1", "2", "Talk", "3", "4", "5", "Stop"}));
    const std::vector<float> saved = wavSamples(fixture.dir().file(QStringLiteral("voice.wav")));
    // Two of the six ticks had passed at the second press, so four seconds remain for the new
    // recording.
    QCOMPARE(saved.size(), std::size_t(4 * rate));
    // The tone repeats every second, so a recording begun two whole seconds later still matches
    // the input from its first sample.
    QVERIFY(difference(saved, input) < 0.001f);
  }

  // Whatever "/voice.wav" held at start, so that the device could not open it, Record makes
  // a fresh recording there and Play plays it.
  void recordsWhateverVoiceWavHeld_data() {
    QTest::addColumn<QString>("held");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("no sound") << "garbage";
    QTest::newRow("a header without sound") << "header";
  }
  void recordsWhateverVoiceWavHeld() {
    QFETCH(QString, held);
    WindowFixture fixture(ProgramDir::Seed::Assets);
    const QString voice = fixture.dir().file(QStringLiteral("voice.wav"));
    // The file is prepared before the board is shown, because the check below expects the slot to
    // have failed to open it by then. Requiring the removal to succeed proves that the seeded
    // directory had a recording to remove.
    if (held == u"missing") QVERIFY(fixture.dir().remove(QStringLiteral("voice.wav")));
    if (held == u"empty") fixture.dir().writeBytes(QStringLiteral("voice.wav"), "");
    if (held == u"garbage") fixture.dir().writeBytes(QStringLiteral("voice.wav"), QByteArray(5000, 'x'));
    if (held == u"header") fixture.dir().writeTone(QStringLiteral("voice.wav"), 440, 0);
    BoardWindow& f = fixture.showBoard();
    QVERIFY(!f.slot(recorderSlot)->isOpen());
    const int rate = AudioEngine::instance().sampleRate();
    const std::vector<float> input = voiceInput(660, 8);
    TestAudio::setInput(input);
    showRecorder(f);
    emit f.slot(recorderSlot)->RecordClick();
    for (int tick = 1; tick <= 6; ++tick) secondGoesBy(f);
    const std::vector<float> saved = wavSamples(voice);
    QCOMPARE(saved.size(), std::size_t(6 * rate));
    QVERIFY(difference(saved, input) < 0.001f);
    emit f.slot(recorderSlot)->PlayClick();
    const Match heard = findSound(listen(6500), rate, voice);
    QVERIFY(heard.found);
    // Neither the unusable file at start nor the recording over it may bring up a message.
    QVERIFY(fixture.messages().isEmpty());
  }

  // A recording that cannot be written leaves the one before as it was, and the grown-up is
  // told.
  void saveIntoReadOnlyDirectory() {
    WindowFixture fixture(ProgramDir::Seed::Assets);
    BoardWindow& f = fixture.showBoard();
    const QString voice = fixture.dir().file(QStringLiteral("voice.wav"));
    QFile old(voice);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    TestAudio::setInput(voiceInput(550, 8));
    showRecorder(f);
    // Recording starts while the directory is still writable, so only the save at the sixth tick
    // meets the refusal.
    emit f.slot(recorderSlot)->RecordClick();

    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    QVERIFY(QFile::setPermissions(voice, QFile::ReadOwner));
    QVERIFY(QFile::setPermissions(fixture.dir().path(), readOnly));
    QStringList display;
    {
      PermissionsApply asAnyUser;
      QFile probe(fixture.dir().file(QStringLiteral("probe")));
      // A process with root rights can write whatever the permission bits say. The probe makes
      // sure that the refusal is real before the ticks rely on it.
      QVERIFY2(!probe.open(QIODevice::WriteOnly), "the directory must really refuse writing");
      for (int tick = 1; tick <= 6; ++tick) display << secondGoesBy(f);
    }
    // Write permission comes back before the comparisons below, since a failed one returns at once
    // and would leave the directory locked.
    QVERIFY(QFile::setPermissions(fixture.dir().path(), readOnly | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(voice, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(display.last(), QStringLiteral("Stop"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QVERIFY(old.readAll() == before);
    // Hidden files are listed too, so a partly written file left beside the recording under a name
    // starting with "voice" would be noticed.
    QCOMPARE(QDir(fixture.dir().path()).entryList({QStringLiteral("voice*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("voice.wav")});
    QCOMPARE(fixture.messages().size(), 1);
  }

  void captionsAnswerOhOh_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("Record") << "Label3";
    QTest::newRow("Play") << "Label4";
    QTest::newRow("play and record mode") << "Label5";
    QTest::newRow("play only mode") << "Label10";
  }
  void captionsAnswerOhOh() {
    QFETCH(QString, caption);
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    auto* label = f.findChild<tk::Label*>(caption);
    // The captions are hidden when the board opens in its starting state, and another widget may
    // lie over them. Showing and raising the label lets the click reach it.
    label->show();
    label->raise();
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(find<tk::Label>(f, "Label1")->text(), QStringLiteral("oh oh"));
  }

  // A Record button that cannot be used raises nothing.
  void unusableRecordButton() {
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    perform(f, QStringLiteral("play only"));
    // Ticking brings up the panel, so the button is on screen but disabled when clicked. It also
    // empties the display, so any text found afterwards would come from the click.
    perform(f, QStringLiteral("tick"));
    QTest::mouseClick(f.slot(recorderSlot)->recordButton(), Qt::LeftButton);
    QCOMPARE(find<tk::Label>(f, "Label1")->text(), QString());
    // A timer with an interval of 0 is accepted as not counting, just like a disabled one.
    QVERIFY(!find<tk::Timer>(f, "Timer1")->isEnabled() || find<tk::Timer>(f, "Timer1")->interval() == 0);
  }
};

// The main function made here creates the QApplication that the widgets need and runs the private
// slots as tests, taking rows from the slots whose names end in _data.
QTEST_MAIN(RecorderTest)
#include "tst_recorder.moc"
