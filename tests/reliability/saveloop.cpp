// A program that records and saves "voice.wav" in its program directory over and over, as
// the recorder does, until it is killed. Usage: saveloop DIR FIRST
// Recording n holds one steady level that tells n apart (levelOf); after each save the
// program prints "saved n" on its output.
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "media/MediaControl.h"
#include "reliability/SaveLevels.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QApplication app(argc, argv);
  TestAudio::useManualOutput(saveRate, 256);
  QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
  MediaControl recorder;
  recorder.setDeviceType(QStringLiteral("WaveAudio"));
  recorder.setFileName(QDir::currentPath() + QStringLiteral("/voice.wav"));
  recorder.setCommand(QStringLiteral("open"));
  for (long n = std::atol(argv[2]);; ++n) {
    TestAudio::setInput(std::vector<float>(saveFrames, levelOf(n)));
    recorder.setCommand(QStringLiteral("prev"));
    recorder.setCommand(QStringLiteral("record"));
    TestAudio::pull(saveFrames);
    recorder.setCommand(QStringLiteral("stop"));
    recorder.setCommand(QStringLiteral("save"));
    std::printf("saved %ld\n", n);
    std::fflush(stdout);
  }
}
