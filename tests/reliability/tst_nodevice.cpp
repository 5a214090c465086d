// No sound card and no microphone: the engine falls back to its own clock, so sounds and
// tunes run their course in real time, and recording records nothing and leaves the
// recording as it was. Nothing is shown.
#include "app/BoardWindow.h"
#include "board/SoundSlots.h"
#include "board/BoardDir.h"
#include "platform/MessageBox.h"
#include "support/Windows.h"

#include <QApplication>
#include <QFile>
#include <QTest>

class NoDeviceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    platform::setMessageHook([this](const QString& text) { messages_ << text; });
  }
  void cleanup() {
    unloadAllWindows();
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
  }

  void boardWorksWithoutDevices() {
    BoardDir dir;
    QFile::copy(QStringLiteral(TIKKO_ASSETS_DIR "/music1.mid"), dir.file(QStringLiteral("music1.mid")));
    const QByteArray voiceBefore = [&] {
      QFile f(dir.wav(recorderSlot));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    BoardWindow& board = windows().startUp();
    for (int n = 1; n <= 42; ++n) QVERIFY(board.slot(n)->isOpen());

    // A tile's sound plays and ends by the clock.
    QTest::mouseClick(find<tk::Label>(board, "B"), Qt::LeftButton);
    QCOMPARE(find<tk::Label>(board, "Label1")->caption(), QStringLiteral("B b"));
    QVERIFY(board.slot(2)->isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!board.slot(2)->isPlaying(), 10000);

    // A tune moves on.
    QTest::mouseClick(find<tk::Label>(board, "Label7"), Qt::LeftButton);
    QVERIFY(board.slot(musicSlot)->isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(board.slot(musicSlot)->position() > 200, 10000);

    // Recording from no input: the recording is left as it was, on disk and in the device.
    MediaControl* recorder = board.slot(recorderSlot);
    const int length = recorder->length();
    media::Sounds& sounds = board.sounds();
    QCOMPARE(sounds.record(boardSlot(recorderSlot)), media::SoundResult::Done);
    QTest::qWait(300);  // time for an input to deliver something, were there one
    sounds.stop(boardSlot(recorderSlot));
    QCOMPARE(sounds.save(boardSlot(recorderSlot)), media::SoundResult::Done);  // nothing to write
    QCOMPARE(recorder->length(), length);
    QFile f(dir.wav(recorderSlot));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), voiceBefore);
    QCOMPARE(sounds.play(boardSlot(recorderSlot)), media::SoundResult::Done);
    QVERIFY(recorder->isPlaying());
  }

 private:
  QStringList messages_;
};

int main(int argc, char** argv) {
  // No audio driver at all, whatever the machine has: neither output nor input opens.
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  QApplication app(argc, argv);
  NoDeviceTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_nodevice.moc"
