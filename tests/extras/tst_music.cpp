// Background music: the start and stop buttons, and the repeat check on real tunes played by
// the engine on its manual output.
#include "app/BoardWindow.h"
#include "board/BoardDir.h"
#include "board/SoundSlots.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "support/Heard.h"
#include "support/Windows.h"

#include <QApplication>
#include <QTest>
#include <QSignalSpy>

namespace {

// Starts and stops small generated tunes on the board's music slot and checks position, length and
// playing state. Time in a tune passes only through listen(), which pulls the manual output, so
// positions are exact to the millisecond. The repeat check hangs on the slot's StatusUpdate
// signal: some tests emit it by hand to run one check at a known position, others let the event
// loop deliver it. Tunes are written to the fixture's directory before the button that plays them
// is pressed.
enum class Stop { None, Button, InPlace };

}  // namespace

// Needed for Stop to be a column type, as QFETCH reads it back out of a QVariant.
Q_DECLARE_METATYPE(Stop)

class MusicTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { TestAudio::useManualOutput(); }

  void startButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tune");
    QTest::newRow("Start Music 1") << "Label7" << "/music1.mid";
    QTest::newRow("Start  Music 2") << "Label8" << "/music2.mid";
    QTest::newRow("Start  Music 3") << "Label9" << "/music3.mid";
  }
  // A missing tune still shows "Music"; the keyboard focus stays where it was.
  void startButtons() {
    QFETCH(QString, button);
    QFETCH(QString, tune);
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    fixture.writePicture(QStringLiteral("TEDBYE.ICO"));
    // Focus is put on a slot first, so the last check can tell that clicking a start label did not
    // take it away.
    f.slot(1)->setFocus();
    QTest::mouseClick(f.findChild<tk::Label*>(button), Qt::LeftButton);
    QCOMPARE(f.slot(musicSlot)->fileName(), fixture.dir().path() + tune);
    QCOMPARE(find<tk::Image>(f, "Image1")->pictureSource(), fixture.dir().file(QStringLiteral("TEDBYE.ICO")));
    QCOMPARE(f.slot(musicSlot)->updateInterval(), 100);
    QCOMPARE(find<tk::Label>(f, "Label1")->text(), QStringLiteral("Music"));
    QCOMPARE(QApplication::focusWidget(), f.slot(1));
  }

  void stopButtonWithNothingPlaying() {
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    fixture.writePicture(QStringLiteral("TEDDY.ICO"));
    f.slot(1)->setFocus();
    QTest::mouseClick(find<tk::Label>(f, "Stopmusic"), Qt::LeftButton);
    QCOMPARE(find<tk::Label>(f, "Label1")->text(), QStringLiteral("Stop"));
    QCOMPARE(find<tk::Image>(f, "Image1")->pictureSource(), fixture.dir().file(QStringLiteral("TEDDY.ICO")));
    // Unlike the start buttons, the stop button moves the focus, here from the slot to Text1.
    QCOMPARE(QApplication::focusWidget(), find<tk::TextBox>(f, "Text1"));
    QVERIFY(!f.slot(musicSlot)->isPlaying());
  }

  // The check restarts a tune once its position is past its length minus 2 ms.
  void repeatCheck_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("playedMs");
    QTest::addColumn<Stop>("stop");
    QTest::addColumn<bool>("restarted");
    // Without a tune, length and position are both 0, and 0 is past 0 - 2, so the check gives the
    // play command although nothing can sound.
    QTest::newRow("no tune") << false << 0 << Stop::None << true;
    QTest::newRow("mid-tune") << true << 500 << Stop::None << false;
    // The comparison is strict: with a length of 1000 the limit is 998, so 998 does not restart
    // the tune and 999 in the next row does.
    QTest::newRow("2 ms before the end") << true << 998 << Stop::None << false;
    QTest::newRow("within the last 2 ms") << true << 999 << Stop::None << true;
    QTest::newRow("at the end") << true << 1100 << Stop::None << true;
    // The stop button puts the position back to 0, which is far from the limit, so a stopped tune
    // stays stopped.
    QTest::newRow("after the stop button") << true << 500 << Stop::Button << false;
    // Stopping through the sounds object leaves the position at 999, so the check starts the tune
    // again: it goes by position and does not ask whether the tune is playing.
    QTest::newRow("stopped in place near the end") << true << 999 << Stop::InPlace << true;
  }
  void repeatCheck() {
    QFETCH(bool, started);
    QFETCH(int, playedMs);
    QFETCH(Stop, stop);
    QFETCH(bool, restarted);
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    MediaControl* music = f.slot(musicSlot);
    // Two quarter notes of 500 ms each give the length of 1000 that the rows are built around.
    writeTune(fixture.dir(), "music1.mid", 2);
    if (started) emit find<tk::Label>(f, "Label7")->Click();
    listen(playedMs);
    if (stop == Stop::Button) emit find<tk::Label>(f, "Stopmusic")->Click();
    if (stop == Stop::InPlace) f.sounds().stop(boardSlot(musicSlot));
    const int length = started ? 1000 : 0;
    // Taken just before the check runs, since a row without a restart must find both values
    // unchanged.
    const int position = music->position();
    const bool playing = music->isPlaying();
    QCOMPARE(music->length(), length);

    emit f.slot(musicSlot)->StatusUpdate();
    if (restarted) {
      QCOMPARE(music->command(), QStringLiteral("play"));
      QCOMPARE(music->position(), 0);
      // The play command brings sound only if a tune was loaded, so the "no tune" row expects
      // false here.
      QCOMPARE(music->isPlaying(), started);
    } else {
      QCOMPARE(music->position(), position);
      QCOMPARE(music->isPlaying(), playing);
    }
  }

  // Played to its end, a tune starts again at the next status update, endlessly, also while
  // the board is hidden behind another window.
  void tuneRepeatsByItself_data() {
    QTest::addColumn<bool>("boardHidden");
    QTest::newRow("board showing") << false;
    QTest::newRow("board hidden") << true;
  }
  void tuneRepeatsByItself() {
    QFETCH(bool, boardHidden);
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    MediaControl* music = f.slot(musicSlot);
    writeTune(fixture.dir(), "music1.mid", 1);
    emit find<tk::Label>(f, "Label7")->Click();
    if (boardHidden) f.hide();
    for (int run = 0; run < 3; ++run) {
      QVERIFY(peak(listen(100)) > 0.01f);  // the tune is heard from its start
      // With the 100 ms above this makes 550 ms, 50 more than the single note lasts, so the tune
      // has surely reached its end.
      listen(450);
      QCOMPARE(music->position(), music->length());
      QVERIFY(!music->isPlaying());
      // Waiting runs the event loop, so the slot's own update arrives, but pulls no sound; that is
      // why the restarted tune is still at 0 on the next line.
      QTRY_VERIFY_WITH_TIMEOUT(music->isPlaying(), 5000);  // the next status update
      QCOMPARE(music->position(), 0);
    }
  }

  void stopButtonSilencesForGood() {
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    MediaControl* music = f.slot(musicSlot);
    writeTune(fixture.dir(), "music1.mid", 1);
    emit find<tk::Label>(f, "Label7")->Click();
    listen(200);
    emit find<tk::Label>(f, "Stopmusic")->Click();
    QCOMPARE(find<tk::Label>(f, "Label1")->text(), QStringLiteral("Stop"));
    for (int i = 0; i < 3; ++i) {
      // A new spy each round counts only updates from now on. The 500 ms that follow are the
      // tune's full length, so a wrong restart would have time to sound.
      QSignalSpy checks(music, &MediaControl::StatusUpdate);
      QTRY_VERIFY_WITH_TIMEOUT(!checks.isEmpty(), 5000);  // a repeat check has run
      listen(500);
    }
    QVERIFY(!music->isPlaying());
    QCOMPARE(music->position(), 0);
    QVERIFY(peak(listen(100)) < 0.001f);  // at most a fading tail
  }

  // Another start button, or the same one, starts its tune from the beginning.
  void switchingTunes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("length");
    // The lengths follow from the notes written below: three make 1500 ms, two make 1000 ms.
    QTest::newRow("another tune") << "Label8" << 1500;
    QTest::newRow("the same tune") << "Label7" << 1000;
  }
  void switchingTunes() {
    QFETCH(QString, button);
    QFETCH(int, length);
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    MediaControl* music = f.slot(musicSlot);
    writeTune(fixture.dir(), "music1.mid", 2);
    writeTune(fixture.dir(), "music2.mid", 3);
    emit find<tk::Label>(f, "Label7")->Click();
    listen(600);
    // 600 ms is inside the first tune, so a position of 0 after the click must come from the new
    // start and not from a tune that had ended.
    QCOMPARE(music->position(), 600);
    QTest::mouseClick(f.findChild<tk::Label*>(button), Qt::LeftButton);
    QCOMPARE(music->length(), length);
    QCOMPARE(music->position(), 0);
    QVERIFY(music->isPlaying());
    listen(300);
    QCOMPARE(music->position(), 300);
  }

  void stripAtStart() {
    WindowFixture fixture;
    BoardWindow& f = fixture.showBoard();
    // The captions are matched to the letter, with their leading and double spaces.
    const std::pair<tk::Label*, const char*> captions[] = {
        {find<tk::Label>(f, "Label7"), "Start Music 1"}, {find<tk::Label>(f, "Label8"), "Start  Music 2"}, {find<tk::Label>(f, "Label9"), "Start  Music 3"},
        {find<tk::Label>(f, "Stopmusic"), "  Stop   Music"}, {find<tk::Label>(f, "Startmusic"), "  Start   Music"}};
    for (const auto& [label, caption] : captions) QCOMPARE(label->text(), QString::fromLatin1(caption));
    for (QWidget* shown : {find<tk::Label>(f, "Label7"), find<tk::Label>(f, "Label8"), find<tk::Label>(f, "Label9"), find<tk::Label>(f, "Stopmusic")}) QVERIFY(shown->isVisible());
    // isHidden() shows that the label itself was hidden, while its caption above is still set.
    QVERIFY(find<tk::Label>(f, "Startmusic")->isHidden());
  }
};

QTEST_MAIN(MusicTest)
#include "tst_music.moc"
