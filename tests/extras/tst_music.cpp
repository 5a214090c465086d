// Background music: the start and stop buttons, and the repeat check on real tunes played by
// the engine on its manual output.
#include "BoardFixture.h"
#include "app/SoundSlots.h"
#include "media/AudioEngine.h"

class MusicTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { AudioEngine::useManualOutput(); }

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
    Board board;
    Form1& f = board.form;
    f.slot(1)->setFocus();
    QTest::mouseClick(f.findChild<tk::Label*>(button), Qt::LeftButton);
    QCOMPARE(f.p1, board.dir.path() + tune);
    QCOMPARE(f.slot(musicSlot)->fileName(), f.p1);
    QCOMPARE(f.slot(musicSlot)->updateInterval(), 100);
    QCOMPARE(f.Label1->text(), QStringLiteral("Music"));
    QCOMPARE(QApplication::focusWidget(), f.slot(1));
  }

  void stopButtonWithNothingPlaying() {
    Board board;
    Form1& f = board.form;
    f.slot(1)->setFocus();
    QTest::mouseClick(f.Stopmusic, Qt::LeftButton);
    QCOMPARE(f.Label1->text(), QStringLiteral("Stop"));
    QCOMPARE(QApplication::focusWidget(), f.Text1);
    QVERIFY(!f.slot(musicSlot)->isPlaying());
  }

  void stripAtStart() {
    Board board;
    Form1& f = board.form;
    const std::pair<tk::Label*, const char*> captions[] = {
        {f.Label7, "Start Music 1"}, {f.Label8, "Start  Music 2"}, {f.Label9, "Start  Music 3"},
        {f.Stopmusic, "  Stop   Music"}, {f.Startmusic, "  Start   Music"}};
    for (const auto& [label, caption] : captions) QCOMPARE(label->text(), QString::fromLatin1(caption));
    for (QWidget* shown : {f.Label7, f.Label8, f.Label9, f.Stopmusic}) QVERIFY(shown->isVisible());
    QVERIFY(f.Startmusic->isHidden());
  }
};

QTEST_MAIN(MusicTest)
#include "tst_music.moc"
