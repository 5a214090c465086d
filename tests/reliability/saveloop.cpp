// A program that records and saves "voice.wav" in its program directory over and over, as
// the recorder does, until it is killed. Usage: saveloop DIR FIRST
// Recording n holds one steady level that tells n apart (levelOf); after each save the
// program prints "saved n" on its output.
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "media/MediaDevice.h"
#include "reliability/SaveLevels.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QCoreApplication app(argc, argv);
  TestAudio::useManualOutput(saveRate, 256);
  QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
  MediaDevice recorder;
  recorder.setDeviceType(QStringLiteral("WaveAudio"));
  recorder.setFileName(QDir::currentPath() + QStringLiteral("/voice.wav"));
  recorder.run(QStringLiteral("open"));
  for (long n = std::atol(argv[2]);; ++n) {
    TestAudio::setInput(std::vector<float>(saveFrames, levelOf(n)));
    recorder.run(QStringLiteral("prev"));
    recorder.run(QStringLiteral("record"));
    TestAudio::pull(saveFrames);
    recorder.run(QStringLiteral("stop"));
    recorder.run(QStringLiteral("save"));
    std::printf("saved %ld\n", n);
    std::fflush(stdout);
  }
}
