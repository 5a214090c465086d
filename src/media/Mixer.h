#pragma once
// The one mixer: the voices that play, summed with headroom and a soft limiter so that
// several sounds at once never clip. The UI thread adds voices and collects the finished
// ones; render() runs on whatever thread drives the output and never waits for the UI.

#include <array>
#include <vector>

#include "media/SpscQueue.h"

namespace media {

class Voice;

class Mixer {
 public:
  Mixer(int rate, int maxFrames);

  // UI thread: hands a voice to the audio thread; false when the queue is full.
  bool add(Voice* voice);
  // UI thread: a voice the audio thread has finished with, or nullptr.
  Voice* takeFinished();
  // Any thread: true when the last block changed nothing and the next would not either
  // (no voice, or only resting ones), until something new is handed over.
  bool resting() const { return resting_.load(std::memory_order_acquire); }

  // Output thread: the next `frames` frames of the mix, interleaved stereo.
  void render(float* out, int frames);

 private:
  void renderBlock(float* out, int frames);

  static constexpr int maxVoices = 256;
  SpscQueue<Voice*, 1024> incoming_;
  SpscQueue<Voice*, 1024> finished_;
  std::array<Voice*, maxVoices> active_{};
  int activeCount_ = 0;
  std::atomic<bool> resting_{true};
  std::vector<float> sum_;         // one block, allocated here, never on the audio thread
  int maxFrames_;
  float limiterGain_ = 1;
  float release_;  // per-frame step of the limiter's recovery
};

}  // namespace media
