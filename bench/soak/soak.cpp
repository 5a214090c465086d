// One simulated hour of the board on the real engine, rendered as fast as the machine can:
// a tune repeating all along, 100,000 tile clicks and keystrokes in random order, and 1,000
// recordings saved. Prints the memory after the first minute and at the end, the tune's
// repeats and any voice still playing once the clicks have stopped; fails (exit 1) when the
// memory grew by 2 MB or more, a voice is stuck or the tune stopped repeating.
// Usage: soak [simulated seconds, default 3600]
#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "board/SoundSlots.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "platform/MessageBox.h"
#include "board/Tiles.h"
#include "support/Windows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <cstdio>

namespace {

constexpr int rate = 48000;
constexpr int period = 256;
constexpr int statusMs = 100;  // the music's repeat check, as its timer runs it

long rssKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long seconds = argc > 1 ? std::atol(argv[1]) : 3600;
  const long clicks = 100000 * seconds / 3600;
  const long recordings = 1000 * seconds / 3600;
  QStringList messages;
  platform::setMessageHook([&](const QString& text) { messages << text; });
  TestAudio::useManualOutput(rate, period);

  QTemporaryDir dir;
  const QDir assets(QStringLiteral(TIKKO_ASSETS_DIR));
  for (const QString& name : assets.entryList(QDir::Files)) QFile::copy(assets.filePath(name), dir.filePath(name));
  QDir::setCurrent(dir.path());
  BoardWindow& board = windows().startUp();
  MediaControl* music = board.slot(musicSlot);
  MediaControl* recorder = board.slot(recorderSlot);
  QTest::mouseClick(find<tk::Label>(board, "Label7"), Qt::LeftButton);

  std::vector<float> talk(static_cast<std::size_t>(rate));
  for (std::size_t i = 0; i < talk.size(); ++i) talk[i] = 0.3f * float(std::sin(2 * M_PI * 330 * double(i) / rate));

  QRandomGenerator random(3600);
  const std::int64_t totalFrames = std::int64_t(seconds) * rate;
  const std::int64_t clickEvery = totalFrames / std::max(1L, clicks);
  const std::int64_t recordEvery = totalFrames / std::max(1L, recordings);
  const std::int64_t statusEvery = std::int64_t(rate) * statusMs / 1000;
  std::int64_t nextClick = clickEvery / 2, nextRecording = recordEvery / 3, nextStatus = statusEvery;
  std::int64_t recordingEnds = -1;
  long clicked = 0, saved = 0, repeats = 0, lateRepeats = 0, rssAfterMinute = -1;
  int lastPosition = music->position();
  QElapsedTimer wall;
  wall.start();
  for (std::int64_t at = 0; at < totalFrames; at += period) {
    TestAudio::pull(period);
    if (at >= nextStatus) {
      nextStatus += statusEvery;
      emit music->StatusUpdate();
      const int position = music->position();
      if (position < lastPosition) {
        ++repeats;
        if (at > totalFrames * 5 / 6) ++lateRepeats;
      }
      lastPosition = position;
    }
    if (at >= nextClick) {
      nextClick += clickEvery;
      ++clicked;
      if (random.bounded(2) == 0) {
        QTest::mouseClick(find<tk::Label>(board, tileTable[std::size_t(random.bounded(tileCount))].name), Qt::LeftButton);
      } else {
        const char key = random.bounded(3) == 0 ? char('0' + random.bounded(10)) : char('a' + random.bounded(26));
        QTest::keyClick(board.windowHandle(), key);
      }
    }
    if (at >= nextRecording && recordingEnds < 0) {
      nextRecording += recordEvery;
      TestAudio::setInput(talk);
      recorder->setCommand(QStringLiteral("prev"));
      recorder->setCommand(QStringLiteral("record"));
      recordingEnds = at + rate;  // one second of talk
    }
    if (recordingEnds >= 0 && at >= recordingEnds) {
      recorder->setCommand(QStringLiteral("stop"));
      recorder->setCommand(QStringLiteral("save"));
      recorder->setCommand(QStringLiteral("prev"));
      recordingEnds = -1;
      ++saved;
    }
    if (rssAfterMinute < 0 && at >= std::int64_t(60) * rate) rssAfterMinute = rssKb();
    if ((at / period) % 2000 == 0) QCoreApplication::processEvents();
  }
  // Quiet for five seconds: every sound of the board must have ended by then.
  for (int i = 0; i < 5 * rate / period; ++i) TestAudio::pull(period);
  QCoreApplication::processEvents();
  QStringList stuck;
  for (int n = 1; n <= 42; ++n)
    if (n != musicSlot && board.slot(n)->isPlaying()) stuck << board.slot(n)->objectName();
  const long rssEnd = rssKb();
  const bool tuneRepeats = lateRepeats > 0 && music->isPlaying();

  std::printf("soak: %ld simulated s in %.1f s: %ld clicks and keys, %ld recordings saved\n", seconds,
              double(wall.elapsed()) / 1000, clicked, saved);
  std::printf("soak: RSS after the first minute %ld kB, at the end %ld kB (%+ld kB)\n", rssAfterMinute, rssEnd,
              rssEnd - rssAfterMinute);
  std::printf("soak: the tune repeated %ld times (%ld in the last sixth); stuck voices: %s; messages: %lld\n", repeats,
              lateRepeats, stuck.isEmpty() ? "none" : qPrintable(stuck.join(u' ')), qsizetype(messages.size()));
  const bool ok = rssEnd - rssAfterMinute < 2048 && stuck.isEmpty() && tuneRepeats && messages.isEmpty();
  windows().unload(tk::WindowId::Board);
  windows().unload(tk::WindowId::ColorsShapes);
  windows().unload(tk::WindowId::ChalkBoard);
  windows().unload(tk::WindowId::Title);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return ok ? 0 : 1;
}
