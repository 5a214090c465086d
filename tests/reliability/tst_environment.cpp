// The program in a poor environment: every asset missing, a SoundFont missing or broken, no
// usable synthesizer library, a tune replaced by garbage while it runs. It keeps working and
// shows nothing it does not allow: no message box, no crash, the board still answers.
#include "app/BoardWindow.h"
#include "board/SoundSlots.h"
#include "board/BoardDir.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "media/AudioEngine.h"
#include "platform/MessageBox.h"
#include "support/Heard.h"
#include "support/Windows.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTest>
#include <memory>

namespace {

QStringList messages;

// The engine's warnings while it lives; the engine's log is otherwise quiet.
struct MediaWarnings {
  static inline QStringList seen;
  static inline QtMessageHandler previous = nullptr;
  MediaWarnings() {
    seen.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("tikko.media.warning=true"));
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& where,
                                         const QString& text) {
      if (type == QtWarningMsg && qstrcmp(where.category, "tikko.media") == 0) seen << text;
      else previous(type, where, text);
    });
  }
  ~MediaWarnings() {
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
  }
  int mentioning(const QString& what) const { return int(seen.filter(what).size()); }
};

// A tile and a key still answer: the display shows the letter.
void boardAnswers(BoardWindow& board) {
  QTest::mouseClick(find<tk::Label>(board, "B"), Qt::LeftButton);
  QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("B b"));
  QTest::keyClick(board.windowHandle(), 'm');
  QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("M m"));
}

// The length of a tune, heard to its end and beyond; the repeat check starts it again.
void heardToItsEndAndAgain(BoardWindow& board, int* starts) {
  MediaControl* music = board.slot(musicSlot);
  const int length = music->length();
  QVERIFY(length > 0);
  QVERIFY(music->isPlaying());
  int last = music->position();
  *starts = 0;
  // Pull through one and a half lengths, letting the status events run as they go.
  for (int heard = 0; heard < length * 3 / 2; heard += 50) {
    listen(50);
    QTest::qWait(1);
    QCoreApplication::processEvents();
    if (music->position() < last) ++*starts;
    last = music->position();
  }
}

}  // namespace

class EnvironmentTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    useManualAudio();
    platform::setMessageHook([](const QString& text) { messages << text; });
  }
  void cleanup() {
    unloadAllWindows();
    AudioEngine::useSoundFont(QString());
    AudioEngine::useSynthLibrary(QString());
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    messages.clear();
  }

  // An empty program directory: nothing opens, nothing sounds, every window still works.
  void everyAssetMissing() {
    ProgramDir dir(ProgramDir::Seed::Empty);
    BoardWindow& board = windows().startUp();
    for (int n = 1; n <= 42; ++n) QCOMPARE(board.slot(n)->isOpen(), n == musicSlot);
    boardAnswers(board);
    QTest::mouseClick(find<tk::Label>(board, "Label7"), Qt::LeftButton);  // a tune that is not there
    QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("Music"));
    QVERIFY(!board.slot(musicSlot)->isOpen());
    find<QAction>(board, "menrecord")->trigger();
    QTest::mouseClick(find<tk::CheckBox>(board, "Check1"), Qt::LeftButton);
    QTest::mouseClick(board.slot(recorderSlot)->recordButton(), Qt::LeftButton);  // a fresh recording
    QVERIFY(board.slot(recorderSlot)->isRecording());
    QTest::mouseClick(find<tk::Label>(board, "colorshapes"), Qt::LeftButton);
    QVERIFY(windows().colorsShapes().isVisible());
    QVERIFY(playingSlots(board).empty());
    QCOMPARE(peak(listen(300)), 0.0f);
    QVERIFY(!QFile::exists(dir.file(QStringLiteral("voice.wav"))));
  }

  // Without a usable SoundFont a tune is silent, but still runs its course and repeats.
  void soundFontUnusable_data() {
    QTest::addColumn<QByteArray>("contents");  // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("garbage") << QByteArray(4096, '\x5a');
    QByteArray truncated("RIFF\x10\x00\x10\x00sfbkLIST", 16);
    QTest::newRow("truncated header") << truncated;
  }
  void soundFontUnusable() {
    QFETCH(QByteArray, contents);
    BoardDir dir;
    QFile::copy(QStringLiteral(TIKKO_ASSETS_DIR "/music1.mid"), dir.file(QStringLiteral("music1.mid")));
    const QString font = dir.file(QStringLiteral("broken.sf2"));
    if (!contents.isEmpty()) dir.writeBytes(QStringLiteral("broken.sf2"), contents);
    AudioEngine::useSoundFont(font);
    BoardWindow& board = windows().startUp();
    QTest::mouseClick(find<tk::Label>(board, "Label7"), Qt::LeftButton);
    QVERIFY(board.slot(musicSlot)->isOpen());
    QCOMPARE(peak(listen(500)), 0.0f);  // silent: the system's SoundFont was not taken instead
    int starts = 0;
    heardToItsEndAndAgain(board, &starts);
    QCOMPARE(starts, 1);
    boardAnswers(board);  // the keys still sound over it
    listen(400);
    QTest::keyClick(board.windowHandle(), 'm');
    QVERIFY(findSound(listen(400), AudioEngine::instance().sampleRate(), dir.wav(13)).found);
  }

  // Without a synthesizer library that can be loaded and has every function the engine
  // uses, a tune is silent but runs its course and repeats; the log says so once.
  void synthLibraryUnusable_data() {
    QTest::addColumn<QString>("library");
    QTest::newRow("missing") << QStringLiteral("libtikko-no-such-synth.so.3");
    QTest::newRow("not a synthesizer") << QStringLiteral("libsndfile.so.1");
  }
  void synthLibraryUnusable() {
    QFETCH(QString, library);
    BoardDir dir;
    QFile::copy(QStringLiteral(TIKKO_ASSETS_DIR "/music1.mid"), dir.file(QStringLiteral("music1.mid")));
    AudioEngine::useSynthLibrary(library);
    const MediaWarnings log;
    BoardWindow& board = windows().startUp();
    for (int start = 0; start < 2; ++start) {  // the second start opens the tune again
      QTest::mouseClick(find<tk::Label>(board, "Label7"), Qt::LeftButton);
      QVERIFY(board.slot(musicSlot)->isOpen());
      QCOMPARE(peak(listen(500)), 0.0f);
    }
    int starts = 0;
    heardToItsEndAndAgain(board, &starts);
    QCOMPARE(starts, 1);
    QCOMPARE(log.mentioning(library), 1);
    boardAnswers(board);
    listen(400);
    QTest::keyClick(board.windowHandle(), 'm');
    QVERIFY(findSound(listen(400), AudioEngine::instance().sampleRate(), dir.wav(13)).found);
  }

  // A tune file overwritten while the program runs: its next start opens nothing and shows
  // "Music" as any start does; the board plays on, and a good file plays again.
  void tuneReplacedByGarbage_data() {
    QTest::addColumn<QByteArray>("garbage");
    QTest::newRow("random bytes") << QByteArray("\x13\x37garbage, not a tune\x00\xff", 24);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << QByteArray("MThd\x00\x00\x00\x06\x00\x01\x00\x02\x00\x60", 14);
    QTest::newRow("a wave file") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
  }
  void tuneReplacedByGarbage() {
    QFETCH(QByteArray, garbage);
    BoardDir dir;
    const QString tune = dir.file(QStringLiteral("music2.mid"));
    QFile::copy(QStringLiteral(TIKKO_ASSETS_DIR "/music2.mid"), tune);
    BoardWindow& board = windows().startUp();
    QTest::mouseClick(find<tk::Label>(board, "Label8"), Qt::LeftButton);
    listen(200);
    QVERIFY(board.slot(musicSlot)->isPlaying());

    QFile::remove(tune);
    dir.writeBytes(QStringLiteral("music2.mid"), garbage);
    QTest::mouseClick(find<tk::Label>(board, "Label8"), Qt::LeftButton);
    QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("Music"));
    QVERIFY(!board.slot(musicSlot)->isOpen());
    for (int i = 0; i < 10; ++i) {  // the repeat check runs on a closed device
      listen(100);
      QTest::qWait(5);
    }
    boardAnswers(board);

    QFile::remove(tune);
    QFile::copy(QStringLiteral(TIKKO_ASSETS_DIR "/music2.mid"), tune);
    QTest::mouseClick(find<tk::Label>(board, "Label8"), Qt::LeftButton);
    listen(200);
    QVERIFY(board.slot(musicSlot)->isPlaying());
  }
};

QTEST_MAIN(EnvironmentTest)
#include "tst_environment.moc"
