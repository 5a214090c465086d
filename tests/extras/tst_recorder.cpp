// The voice recorder: its menu, the switch between the music strip and the recorder panel,
// and recordings made from the engine's test input.
#include "BoardFixture.h"
#include "app/SoundSlots.h"

#include <QAbstractButton>

namespace {

// A grown-up's or the child's step on the recorder.
void perform(Form1& board, const QString& step) {
  if (step == QLatin1String("play only")) board.RecordPlay->trigger();
  if (step == QLatin1String("play and record")) board.menrecord->trigger();
  if (step == QLatin1String("disable")) board.mennorecord->trigger();
  if (step == QLatin1String("tick") || step == QLatin1String("clear")) {
    QVERIFY(board.Check1->isVisible());
    QTest::mouseClick(board.Check1, Qt::LeftButton, {}, board.Check1->rect().center());
    QCOMPARE(board.Check1->isChecked(), step == QLatin1String("tick"));
  }
}

bool shown(const QWidget* w) { return !w->isHidden(); }

}  // namespace

class RecorderTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { AudioEngine::useManualOutput(); }

  void menuFollowsTheMode_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("playOnlyItem");
    QTest::addColumn<bool>("playAndRecordItem");
    QTest::addColumn<bool>("disableItem");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("playAndRecordCaption");
    QTest::addColumn<bool>("playOnlyCaption");
    QTest::addColumn<bool>("recordUsable");
    QTest::newRow("off at start") << QStringList{} << true << true << false
                                  << false << false << false << true;
    QTest::newRow("play only") << QStringList{"play only"} << false << true << true
                               << true << false << true << false;
    QTest::newRow("play and record") << QStringList{"play and record"} << true << false << true
                                     << true << true << false << true;
    QTest::newRow("play only after play and record")
        << QStringList{"play and record", "play only"} << false << true << true
        << true << false << true << false;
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
    Board board;
    Form1& f = board.form;
    for (const QString& step : steps) perform(f, step);
    openMenu(f.Menurecorder);
    QCOMPARE(f.RecordPlay->isEnabled(), playOnlyItem);
    QCOMPARE(f.menrecord->isEnabled(), playAndRecordItem);
    QCOMPARE(f.mennorecord->isEnabled(), disableItem);
    QCOMPARE(shown(f.Check1), box);
    QCOMPARE(shown(f.Label5), playAndRecordCaption);
    QCOMPARE(shown(f.Label10), playOnlyCaption);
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
    Board board;
    Form1& f = board.form;
    for (const QString& step : steps) {
      f.Label1->setCaption(QStringLiteral("A a"));
      f.slot(1)->setFocus();
      perform(f, step);
      const bool switched = step == QLatin1String("tick") || step == QLatin1String("clear") ||
                            step == QLatin1String("disable");
      QCOMPARE(f.Label1->text().isEmpty(), switched);
      if (switched) QCOMPARE(QApplication::focusWidget(), f.Text1);
    }
    QCOMPARE(shown(f.slot(recorderSlot)), panel);
    QCOMPARE(shown(f.Label4), panel);
    QCOMPARE(shown(f.Label3), recordCaption);
    QCOMPARE(f.slot(recorderSlot)->recordEnabled(), recordUsable);
    for (QWidget* music : {f.Label7, f.Label8, f.Label9, f.Stopmusic}) QCOMPARE(shown(music), musicStrip);
    QVERIFY(f.Startmusic->isHidden());
    QCOMPARE(shown(f.Check1), box);
    QCOMPARE(f.Check1->isChecked(), ticked);
    if (!box) QVERIFY(!shown(f.Label5) && !shown(f.Label10));
  }

  // Ticking stops the tune without rewinding it, so the repeat check leaves it alone; clearing
  // the box does not bring it back.
  void tickingStopsTheTuneWhereItIs() {
    Board board;
    Form1& f = board.form;
    MediaControl* music = f.slot(musicSlot);
    writeTune(board.dir, "music1.mid", 2);
    f.Label7_Click();
    playFor(300);
    perform(f, QStringLiteral("play only"));
    perform(f, QStringLiteral("tick"));
    QVERIFY(!music->isPlaying());
    QCOMPARE(music->position(), 300);
    perform(f, QStringLiteral("clear"));
    for (int i = 0; i < 3; ++i) {
      f.tl = -1;
      QTRY_VERIFY_WITH_TIMEOUT(f.tl != -1, 5000);  // a repeat check has run
      playFor(500);
    }
    QVERIFY(!music->isPlaying());
    QCOMPARE(music->position(), 300);
  }

  // A Record button that cannot be used raises nothing.
  void unusableRecordButton() {
    Board board;
    Form1& f = board.form;
    perform(f, QStringLiteral("play only"));
    perform(f, QStringLiteral("tick"));
    QTest::mouseClick(f.slot(recorderSlot)->recordButton(), Qt::LeftButton);
    QCOMPARE(f.Label1->text(), QString());
    QVERIFY(!f.Timer1->isEnabled() || f.Timer1->interval() == 0);
  }
};

QTEST_MAIN(RecorderTest)
#include "tst_recorder.moc"
