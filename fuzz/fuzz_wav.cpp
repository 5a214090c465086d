// Sound files as the board opens and plays them: through the device, on the manual output.
#include "fuzz/FuzzSupport.h"
#include "media/AudioEngine.h"
#include "media/doubles/TestAudio.h"
#include "media/MediaDevice.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int period = 256;

// What the engine hands the card must be sound: finite and within full scale.
void listen(int periods) {
  for (float x : TestAudio::pull(periods * period))
    if (!std::isfinite(x) || std::fabs(x) > 1.0f) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startApplication();
  TestAudio::useManualOutput(48000, period);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MediaDevice device;
  device.setDeviceType(QStringLiteral("WaveAudio"));
  device.setFileName(fuzz::writeScratch(data, size, QStringLiteral("sound.WAV")));
  device.run(QStringLiteral("Open"));
  device.run(QStringLiteral("Play"));
  listen(4);
  device.run(QStringLiteral("Stop"));
  device.run(QStringLiteral("Play"));
  device.run(QStringLiteral("Prev"));
  listen(2);
  device.run(QStringLiteral("Close"));
  listen(1);  // the cut voice fades out and is collected
  return 0;
}
