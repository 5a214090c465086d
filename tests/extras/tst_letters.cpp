// The grown-up's letter recording: offered only while recording is allowed, each take kept as
// the sound's own file (levelled, trimmed) and heard on its tile, the program's voice kept
// aside and given back, and a take that is refused or hears nothing leaving the old file.
#include "app/BoardWindow.h"
#include "board/BoardDir.h"
#include "board/SoundSlots.h"
#include "extras/LetterRecorder.h"
#include "media/AudioEngine.h"
#include "media/SpokenLevel.h"
#include "media/doubles/TestAudio.h"
#include "support/Heard.h"
#include "support/Permissions.h"
#include "support/Sounds.h"
#include "support/Windows.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

namespace {

// Records simulated words through the letter window and checks the files on disk, the lit tiles
// and the sound each tile then makes. The input is set first, the record button is pressed,
// listen() moves the engine's manual output on, and a second press ends the take; Keep or the
// program-voice button then changes the files. Every test that needs a board builds its own
// fixture, so recordings and permissions do not carry over. File contents are compared as whole
// byte arrays, and sounds by searching the heard mix for a given WAV.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives an empty array, the same as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the microphone hears for one word: a little room, the word (a tone), a little room.
std::vector<float> spoken(double hz) {
  const int rate = AudioEngine::instance().sampleRate();
  // The new vector is all zeros, which is silence: at 48000 samples a second, 14400 of them before
  // the word, and the resize below adds 19200 after it.
  std::vector<float> input(std::size_t(rate * 3 / 10));
  const std::vector<float> word = toneSamples(hz, 500, rate, 0.05f, rate / 100);
  input.insert(input.end(), word.begin(), word.end());
  input.resize(input.size() + std::size_t(rate * 4 / 10));
  return input;
}

// The action has to return while the window is still open, or the lookup by object name would come
// too late. The result is null if no such window was made.
LetterRecorder* openLetters(BoardWindow& board) {
  find<QAction>(board, "menletters")->trigger();
  return board.findChild<LetterRecorder*>(QStringLiteral("LetterRecorder"));
}

void press(LetterRecorder& letters, const char* button) {
  QTest::mouseClick(find<tk::Button>(letters, button), Qt::LeftButton);
}

// Record, the word, Stop: the take is played back at once.
void sayWord(LetterRecorder& letters, std::vector<float> input) {
  // The input is in place before the first press, so the take begins with its leading silence. The
  // same button starts and stops, and the engine runs on for 1300 ms between the two presses.
  TestAudio::setInput(std::move(input));
  press(letters, "LetterRecord");
  listen(1300);
  press(letters, "LetterRecord");
}

QString prompt(const LetterRecorder& letters) { return find<tk::Label>(letters, "LetterPrompt")->text(); }
QString status(const LetterRecorder& letters) { return find<tk::Label>(letters, "LetterStatus")->text(); }

// A tile counts as lit when its own background colour is black; the recorder marks the letter it
// is asking for in this way.
bool lit(const BoardWindow& board, const char* tile) {
  return find<tk::Label>(board, tile)->palette().color(QPalette::Window) == QColor(Qt::black);
}

// The sound heard over the next second and a half after a click on `tile`.
bool tileSays(BoardWindow& board, const char* tile, const QString& wav) {
  QTest::mouseClick(find<tk::Label>(board, tile), Qt::LeftButton);
  // The WAV is named by the caller and need not be the tile's own file, which lets a test also
  // show that the old voice is no longer heard.
  return findSound(listen(1500), AudioEngine::instance().sampleRate(), wav).found;
}

}  // namespace

class LettersTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { TestAudio::useManualOutput(); }

  void offeredWhileRecordingIsAllowed_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("offered");
    QTest::newRow("recorder off") << QStringList{} << false;
    QTest::newRow("play only") << QStringList{"RecordPlay"} << false;
    QTest::newRow("play and record") << QStringList{"menrecord"} << true;
    // The items are triggered in order on one board and the last choice decides: recording is
    // allowed by the first and taken back by the second.
    QTest::newRow("play and record, then disabled") << QStringList{"menrecord", "mennorecord"} << false;
    QTest::newRow("play and record, then play only") << QStringList{"menrecord", "RecordPlay"} << false;
  }
  void offeredWhileRecordingIsAllowed() {
    QFETCH(QStringList, items);
    QFETCH(bool, offered);
    WindowFixture fixture;
    BoardWindow& board = fixture.showBoard();
    for (const QString& item : items) find<QAction>(board, item.toLatin1().constData())->trigger();
    // Emitting the signal runs the menu's open handler, which brings the items up to date, without
    // popping up a menu.
    emit find<QMenu>(board, "Menurecorder")->aboutToShow();
    QCOMPARE(find<QAction>(board, "menletters")->isVisible(), offered);
    QCOMPARE(find<QAction>(board, "menletters")->text(), QStringLiteral("Record the letters\u2026"));
    QCOMPARE(find<QAction>(board, "menprogramvoice")->isVisible(), offered);
    QVERIFY(!find<QAction>(board, "menprogramvoice")->isEnabled());  // nothing recorded yet
  }

  void walksEverySoundTheBoardSpeaks() {
    const std::vector<LetterRecorder::Word> words = LetterRecorder::words();
    QCOMPARE(words.size(), std::size_t(26 + 10 + 4));
    QSet<int> slotsSpoken;
    for (const auto& w : words) slotsSpoken.insert(w.slot);
    // A set drops duplicates, so equal sizes mean that no two of the 40 words share a slot.
    QCOMPARE(slotsSpoken.size(), int(words.size()));
    QVERIFY(!slotsSpoken.contains(recorderSlot) && !slotsSpoken.contains(musicSlot));
  }

  // Two letters recorded and kept, heard on their tiles; one given the program's voice back in
  // the walk, the other by the menu.
  void recordKeepHearAndRestore() {
    WindowFixture fixture(std::make_unique<BoardDir>());
    BoardWindow& board = fixture.showBoard();
    const QString a = fixture.dir().file(QStringLiteral("a.WAV"));
    const QString b = fixture.dir().file(QStringLiteral("b.WAV"));
    const QByteArray shippedA = bytesOf(a), shippedB = bytesOf(b);
    // The shipped sound is copied under another name because a.WAV is about to be overwritten, and
    // tileSays() needs a file to compare with.
    fixture.dir().writeBytes(QStringLiteral("shipped-a.wav"), shippedA);
    find<QAction>(board, "menrecord")->trigger();

    LetterRecorder* letters = openLetters(board);
    QVERIFY(letters && letters->isVisible() && letters->isModal());
    QCOMPARE(prompt(*letters), QStringLiteral("A"));
    QVERIFY(lit(board, "A") && !lit(board, "B"));
    QVERIFY(!find<tk::Button>(*letters, "LetterKeep")->isEnabled());
    sayWord(*letters, spoken(1200));
    QVERIFY2(find<tk::Button>(*letters, "LetterKeep")->isEnabled(), qPrintable(status(*letters)));
    press(*letters, "LetterKeep");
    QCOMPARE(prompt(*letters), QStringLiteral("B"));
    QVERIFY(lit(board, "B") && !lit(board, "A"));

    const WavContent take = readWav(a);
    QVERIFY(take.error.isEmpty() && take.pcm16Wav && take.channels == 1);
    QVERIFY2(std::fabs(media::integratedLoudness(take.samples, take.rate) - media::spokenLoudness) < 0.5,
             qPrintable(QString::number(media::integratedLoudness(take.samples, take.rate))));
    // The input carried 0.3 s of silence before the word and 0.4 s after it, 0.7 s in all, so a
    // take under 0.65 s cannot have kept both.
    QVERIFY(double(take.frames()) / take.rate < 0.65);  // the room before and after is gone
    QCOMPARE(take.samples.front(), 0.0f);
    QCOMPARE(bytesOf(fixture.dir().file(QStringLiteral("program-voice/a.WAV"))), shippedA);

    sayWord(*letters, spoken(1500));
    press(*letters, "LetterKeep");
    press(*letters, "LetterFinish");
    // After Finish the window may be already deleted or just hidden, and either is accepted.
    QVERIFY(!board.findChild<LetterRecorder*>(QStringLiteral("LetterRecorder")) ||
            !board.findChild<LetterRecorder*>(QStringLiteral("LetterRecorder"))->isVisible());
    QVERIFY(!lit(board, "A") && !lit(board, "B"));
    QVERIFY(fixture.messages().isEmpty());

    QVERIFY(tileSays(board, "A", a));
    QVERIFY(!tileSays(board, "A", fixture.dir().file(QStringLiteral("shipped-a.wav"))));
    QVERIFY(tileSays(board, "B", b));

    // Delivers pending deletions, so that the lookup in openLetters() cannot find the finished
    // window, which has the same object name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    letters = openLetters(board);
    QCOMPARE(prompt(*letters), QStringLiteral("A"));
    press(*letters, "LetterProgramVoice");
    QCOMPARE(bytesOf(a), shippedA);
    QVERIFY(!QFile::exists(fixture.dir().file(QStringLiteral("program-voice/a.WAV"))));
    QVERIFY(!find<tk::Button>(*letters, "LetterProgramVoice")->isEnabled());
    press(*letters, "LetterFinish");
    QVERIFY(tileSays(board, "A", a));
    // Giving A its old voice back must leave the recording of B alone; the menu item below
    // restores that one.
    QVERIFY(bytesOf(b) != shippedB);

    emit find<QMenu>(board, "Menurecorder")->aboutToShow();
    QVERIFY(find<QAction>(board, "menprogramvoice")->isEnabled());
    find<QAction>(board, "menprogramvoice")->trigger();
    QCOMPARE(bytesOf(b), shippedB);
    QVERIFY(tileSays(board, "B", b));
    QVERIFY(QDir(fixture.dir().file(QStringLiteral("program-voice"))).isEmpty());
  }

  // The old file stays, the window says why and stays on the letter, nothing is kept aside.
  void refusedOrNothingHeardLeavesTheOldFile_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("file read-only") << "file read-only";
    QTest::newRow("directory read-only") << "directory read-only";
    QTest::newRow("nothing heard") << "nothing heard";
  }
  void refusedOrNothingHeardLeavesTheOldFile() {
    QFETCH(QString, fault);
    WindowFixture fixture(std::make_unique<BoardDir>());
    BoardWindow& board = fixture.showBoard();
    const QString a = fixture.dir().file(QStringLiteral("a.WAV"));
    const QByteArray shipped = bytesOf(a);
    find<QAction>(board, "menrecord")->trigger();
    LetterRecorder* letters = openLetters(board);

    // The execute bits stay set so that files inside can still be reached; without write
    // permission on the directory no entry can be created, renamed or removed.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    if (fault == u"file read-only") QVERIFY(QFile::setPermissions(a, QFile::ReadOwner));
    if (fault == u"directory read-only") QVERIFY(QFile::setPermissions(fixture.dir().path(), readOnly));
    {
      PermissionsApply asAnyUser;
      // An empty input stands for a silent microphone. Keep is pressed only when there was a word,
      // since that is where the read-only faults are met.
      sayWord(*letters, fault == u"nothing heard" ? std::vector<float>() : spoken(1200));
      if (fault != u"nothing heard") press(*letters, "LetterKeep");
    }
    // Both permissions are put back whatever the fault was, before the checks read the directory
    // and the fixture has to clear it away.
    QVERIFY(QFile::setPermissions(fixture.dir().path(), readOnly | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner));

    QCOMPARE(bytesOf(a), shipped);
    QVERIFY2(status(*letters).contains(QStringLiteral("a.WAV")) && status(*letters).contains(QStringLiteral("left as it was")),
             qPrintable(status(*letters)));
    QCOMPARE(prompt(*letters), QStringLiteral("A"));
    QVERIFY(!QFile::exists(fixture.dir().file(QStringLiteral("program-voice/a.WAV"))));
    // The wildcard and the Hidden flag would also show a partly written file left beside the old
    // one, such as a.WAV.tmp.
    QCOMPARE(QDir(fixture.dir().path()).entryList({QStringLiteral("a.WAV*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("a.WAV")});
    press(*letters, "LetterFinish");
    QVERIFY(tileSays(board, "A", a));
  }
};

QTEST_MAIN(LettersTest)
#include "tst_letters.moc"
