// Tunes: the validator's verdict on any file, and the sequencer playing what it accepts.
#include "fuzz/FuzzSupport.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "media/MediaDevice.h"
#include "media/MidiValidator.h"

#include <cmath>
#include <cstdlib>

namespace {

// A low rate keeps each input cheap; the synthesizer's work does not change with the file.
constexpr int rate = 22050;
constexpr int period = 512;
constexpr int maxSeconds = 2;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startApplication();
  TestAudio::useManualOutput(rate, period);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::writeScratch(data, size, QStringLiteral("music1.mid"));
  int lengthMs = -1;
  QString error;
  const bool valid = validateMidi(path, &lengthMs, &error);
  if (valid ? lengthMs < 0 || !error.isEmpty() : !error.startsWith(QLatin1String("midi: "))) abort();

  MediaDevice device;
  device.setDeviceType(QStringLiteral("Sequencer"));
  device.setFileName(path);
  device.run(QStringLiteral("Open"));
  if (device.isOpen() != valid) abort();  // the validator and the sequencer read files alike
  if (!valid) return 0;
  device.run(QStringLiteral("Play"));
  for (int block = 0; block < maxSeconds * rate / period && device.isPlaying(); ++block) {
    for (float x : TestAudio::pull(period))
      if (!std::isfinite(x) || std::fabs(x) > 1.0f) abort();
    if (device.position() > device.length()) abort();
  }
  device.run(QStringLiteral("Close"));
  return 0;
}
