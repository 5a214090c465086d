/*
 * Fills a program directory with sounds and icons a test can tell apart, then reports what is
 * heard and which slots play. slotFile is the shared map: the constructor names the tones by it
 * and BoardDir::wav builds paths from it, so both must agree.
 */
#include "board/BoardDir.h"
#include "support/Windows.h"

#include "app/BoardWindow.h"
#include "app/TitleWindow.h"
#include "chalkboard/ChalkBoardWindow.h"
#include "colors_shapes/ColorsShapesWindow.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "support/PictureFiles.h"

#include <QCoreApplication>
#include <QImage>

QString slotFile(int slot) {
  if (slot >= 1 && slot <= 26) return QStringLiteral("/%1.WAV").arg(QChar(u'a' + slot - 1));
  // Slot 30 gives c10, slot 31 gives c1 and slot 39 gives c9.
  if (slot >= 30 && slot <= 39) return QStringLiteral("/c%1.WAV").arg(slot - 30 == 0 ? 10 : slot - 30);
  switch (slot) {
    case 27: return QStringLiteral("/voice.wav");
    case 28: return QStringLiteral("/bye.WAV");
    case 29: return QStringLiteral("/hi.WAV");
    case 40: return QStringLiteral("/c0.WAV");
    case 42: return QStringLiteral("/hono.WAV");
    default: return QString();
  }
}

// Slot 41 has no name, so it gets no tone. mid(1) drops the leading slash that wav() needs after
// path().
BoardDir::BoardDir() : ProgramDir(Seed::Empty) {
  // 25 Hz apart over a fifth of a second: no tone matches another.
  for (int n = 1; n <= 42; ++n)
    if (!slotFile(n).isEmpty()) writeTone(slotFile(n).mid(1), 300 + 25.0 * n, 200);
  const auto icon = [&](const char* name, QRgb colour) {
    writeBytes(QLatin1String(name), iconFile({solidImage(QSize(32, 32), colour)}));
  };
  icon("TEDDY.ICO", qRgb(200, 120, 40));
  icon("TEDHONO.ICO", qRgb(40, 200, 120));
  icon("TEDBYE.ICO", qRgb(40, 120, 200));
}

void useManualAudio() { TestAudio::useManualOutput(); }

std::vector<float> listen(int ms) {
  AudioEngine& engine = AudioEngine::instance();
  // Multiplying first matters in integer arithmetic: 300 / 1000 alone would be 0.
  return TestAudio::pull(engine.sampleRate() * ms / 1000);
}

std::vector<int> playingSlots(const BoardWindow& board) {
  std::vector<int> playing;
  // Ascending order lets tests compare the result with a plain list; slot(n) must be valid even
  // for 41.
  for (int n = 1; n <= 42; ++n)
    if (board.slot(n)->isPlaying()) playing.push_back(n);
  return playing;
}
