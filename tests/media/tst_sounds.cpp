// The sound service on the real engine: which slot plays what, heard in the manual output, and
// what each call came to in the states where it cannot be carried out.
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include "media/AudioEngine.h"
#include "media/MediaDevice.h"
#include "media/Sounds.h"
#include "media/doubles/TestAudio.h"
#include "media/SmallMidi.h"
#include "support/Heard.h"
#include "support/ProgramDir.h"
#include "support/Sounds.h"

using media::SlotId;
using media::SoundResult;

// Checks a sound service by what it returns and by what is heard. Most of the work starts from a
// fresh Board, which writes tone files, opens devices on them and attaches them to numbered slots.
// The tests then call play(), resume(), record() and the like, and draw the output by hand with
// pullMs(), so sound moves on only when a test asks for it. Expected warnings are announced before
// the call that logs them, because QTest fails a test whose announced message never comes.
Q_DECLARE_METATYPE(SoundResult)

namespace {

constexpr int rate = 48000;

// Integer arithmetic: 400 ms gives 48000 * 400 / 1000 = 19200 frames. The product overflows a
// 32-bit int above 44739 ms.
std::vector<float> pullMs(int ms) { return TestAudio::pull(rate * ms / 1000); }

// Slots 1 to 3 speak three tones, slot 4's file is missing, slot 5's device has gone, and
// slot 6 is a sequencer on a short tune; nothing is attached at 7.
class Board {
 public:
  Board() : dir_(ProgramDir::Seed::Empty) {
    dir_.writeTone(QStringLiteral("a.WAV"), 440, 200);
    dir_.writeTone(QStringLiteral("b.WAV"), 660, 200);
    dir_.writeTone(QStringLiteral("c.WAV"), 880, 200);
    dir_.writeBytes(QStringLiteral("music1.mid"), smallmidi::tune(2));
    // Has to stand before the loop, since opening the fourth file is what logs this warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("missing\\.WAV$")));
    for (const char* file : {"a.WAV", "b.WAV", "c.WAV", "missing.WAV", "a.WAV"}) wave(file);
    auto tune = std::make_unique<MediaDevice>();
    tune->setDeviceType(QStringLiteral("Sequencer"));
    tune->open();
    // The fixed 6 relies on the five wave() calls above having filled slots 1 to 5.
    sounds.attach(SlotId(6), tune.get());
    devices_.push_back(std::move(tune));
    // Destroys slot 5's device after it was attached, without detaching it. The empty pointer
    // stays in the vector, so slot 6 is still found at index 5, and device(5) returns null.
    devices_[4].reset();
  }
  QString file(const char* name) const { return dir_.file(QString::fromLatin1(name)); }
  MediaDevice* device(int n) const { return devices_[std::size_t(n - 1)].get(); }

  // Declared before devices_, so it is destroyed after them: the devices go while the service
  // still exists.
  media::Sounds sounds;

 private:
  void wave(const char* file) {
    auto d = std::make_unique<MediaDevice>();
    d->setDeviceType(QStringLiteral("WaveAudio"));
    d->setFileName(dir_.file(QString::fromLatin1(file)));
    d->open();
    // The slot is worked out before push_back: with no devices yet it is 0 + 1 = 1. The raw
    // pointer stays valid when the vector grows, because only the unique_ptr moves, not the
    // device.
    sounds.attach(SlotId(int(devices_.size()) + 1), d.get());
    devices_.push_back(std::move(d));
  }

  ProgramDir dir_;
  std::vector<std::unique_ptr<MediaDevice>> devices_;
};

// In slot order, so slot n speaks tones[n - 1].
const char* const tones[] = {"a.WAV", "b.WAV", "c.WAV"};

enum class Call { Resume, ResumeAgain, RecordTune, ResumeWhileRecording, StopClosed, SaveNowhere, TuneUnreadable, UnknownKind };

}  // namespace

// Specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class TestSounds : public QObject {
  Q_OBJECT
 private slots:
  void init() { TestAudio::useManualOutput(rate, 256); }
  void cleanup() { pullMs(300); }

  // Each slot plays its own sound and no other; a slot that cannot play stays silent and
  // says why.
  void slotPlaysItsOwnSound_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("heard");  // index into tones; -1: silence
    QTest::addColumn<SoundResult>("result");
    QTest::newRow("first slot") << 1 << 0 << SoundResult::Done;
    QTest::newRow("third slot") << 3 << 2 << SoundResult::Done;
    QTest::newRow("file that did not open") << 4 << -1 << SoundResult::NotOpen;
    QTest::newRow("device that has gone") << 5 << -1 << SoundResult::UnknownSlot;
    QTest::newRow("slot never attached") << 7 << -1 << SoundResult::UnknownSlot;
    QTest::newRow("slot 0") << 0 << -1 << SoundResult::UnknownSlot;
  }
  void slotPlaysItsOwnSound() {
    QFETCH(int, slot);
    QFETCH(int, heard);
    QFETCH(SoundResult, result);
    Board board;
    if (result == SoundResult::UnknownSlot)
      QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("sounds: no device in slot %1").arg(slot)));
    QCOMPARE(board.sounds.play(SlotId(slot)), result);
    const std::vector<float> mix = pullMs(400);
    // All three tones are searched for, so a wrong or additional one fails too. With heard at -1
    // no index matches and none may be found.
    for (int i = 0; i < 3; ++i) {
      const Match m = findSound(mix, rate, board.file(tones[i]));
      QVERIFY2(m.found == (i == heard), tones[i]);
    }
    // Catches sound that resembles none of the tones.
    if (heard < 0) QCOMPARE(peak(mix), 0.0f);
  }

  // play() is "play" then "prev": a second play cuts the first and starts from the beginning,
  // so the sound is heard starting twice; resume() at the end plays nothing.
  void playStartsFromTheBeginningEachTime() {
    Board board;
    std::vector<float> mix = pullMs(20);
    QCOMPARE(board.sounds.play(SlotId(2)), SoundResult::Done);
    const std::vector<float> first = pullMs(100);
    mix.insert(mix.end(), first.begin(), first.end());
    QCOMPARE(board.sounds.play(SlotId(2)), SoundResult::Done);
    // Kept apart from mix so that whole.frame counts from the second play() call.
    const std::vector<float> second = pullMs(400);
    mix.insert(mix.end(), second.begin(), second.end());
    QCOMPARE(countSound(mix, rate, board.file("b.WAV")), 2);
    const Match whole = findSound(second, rate, board.file("b.WAV"));
    QVERIFY(whole.found);
    // The second start must fall within the first 256 frames, about 5.3 ms, the same figure init()
    // gives the manual output.
    QVERIFY(whole.frame < 256);
    QCOMPARE(board.device(2)->position(), 0);
    QCOMPARE(board.device(2)->lastCommand(), QStringLiteral("prev"));
  }

  // What a call came to, where it can be carried out and where it cannot.
  void reasons_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<SoundResult>("result");
    QTest::newRow("resume at the start") << Call::Resume << SoundResult::Done;
    QTest::newRow("resume while it plays on") << Call::ResumeAgain << SoundResult::AlreadyPlaying;
    QTest::newRow("record on a sequencer") << Call::RecordTune << SoundResult::NotWave;
    QTest::newRow("resume while recording") << Call::ResumeWhileRecording << SoundResult::Busy;
    QTest::newRow("stop a closed device") << Call::StopClosed << SoundResult::NotOpen;
    QTest::newRow("save where no file can be") << Call::SaveNowhere << SoundResult::NotWritten;
    QTest::newRow("tune that cannot be read") << Call::TuneUnreadable << SoundResult::Unreadable;
    QTest::newRow("device type nobody has") << Call::UnknownKind << SoundResult::UnknownKind;
  }
  void reasons() {
    QFETCH(Call, call);
    QFETCH(SoundResult, result);
    Board board;
    media::Sounds& s = board.sounds;
    QString why;
    SoundResult got = SoundResult::Done;
    switch (call) {
      case Call::Resume: got = s.resume(SlotId(1)); break;
      // Nothing is pulled between the two calls, so the first sound has not moved on when the
      // second arrives.
      case Call::ResumeAgain: s.resume(SlotId(1)); got = s.resume(SlotId(1)); break;
      case Call::RecordTune: got = s.record(SlotId(6)); break;
      case Call::ResumeWhileRecording:
        QCOMPARE(s.record(SlotId(1)), SoundResult::Done);
        got = s.resume(SlotId(1));
        break;
      case Call::StopClosed: board.device(2)->close(); got = s.stop(SlotId(2)); break;
      case Call::SaveNowhere:
        // Changed after the device was opened: record() and stop() still succeed, and only save()
        // meets the folder that does not exist.
        board.device(1)->setFileName(board.file("no-such-folder/a.WAV"));
        TestAudio::setInput(toneSamples(300, 200, rate));
        QCOMPARE(s.record(SlotId(1)), SoundResult::Done);
        pullMs(200);
        QCOMPARE(s.stop(SlotId(1)), SoundResult::Done);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^wav: ")));
        got = s.save(SlotId(1), &why);
        QVERIFY(why.startsWith(QLatin1String("wav: ")));
        break;
      case Call::TuneUnreadable:
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^midi: ")));
        // The file exists but holds a wave, not a tune. The failure also leaves the sequencer
        // closed, though Board had opened it.
        got = s.startTune(SlotId(6), board.file("a.WAV"));
        QVERIFY(!board.device(6)->isOpen());
        break;
      case Call::UnknownKind:
        // The device was opened as WaveAudio; the new type is refused at reopen().
        board.device(3)->setDeviceType(QStringLiteral("CDAudio"));
        QTest::ignoreMessage(QtWarningMsg, "media: no device of type \"CDAudio\"");
        got = s.reopen(SlotId(3));
        break;
    }
    QVERIFY2(got == result, media::describe(got));
  }
};

QTEST_MAIN(TestSounds)
#include "tst_sounds.moc"
