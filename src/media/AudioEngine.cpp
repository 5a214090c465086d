// Placeholder engine: silence until the real one lands.
#include "media/AudioEngine.h"

AudioEngine& AudioEngine::instance() {
  static AudioEngine engine;
  return engine;
}
void AudioEngine::useManualOutput(int, int) {}
std::vector<float> AudioEngine::pull(int frames) { return std::vector<float>(std::size_t(frames) * 2, 0.0f); }
void AudioEngine::setTestInput(std::vector<float>) {}
int AudioEngine::sampleRate() const { return 48000; }
int AudioEngine::periodFrames() const { return 256; }
