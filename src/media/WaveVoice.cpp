/*
 * Adds a clip to the mix, scaling each sample by the clip's scale and by whichever fades are
 * running. The fades are countdowns in frames that carry over from one block to the next.
 */
#include "media/WaveVoice.h"

#include <algorithm>

namespace media {

WaveVoice::WaveVoice(std::shared_ptr<const Clip> clip, std::int64_t start)
    : clip_(std::move(clip)),
      frame_(start),
      fadeLength_(std::max(1, clip_->rate / 400)) {  // 2.5 ms
  fadeIn_ = start > 0 ? fadeLength_ : 0;
}

bool WaveVoice::mixInto(float* mix, int frames) {
  std::int64_t at = frame_.load(std::memory_order_relaxed);
  if (fadeOut_ < 0 && stopping_.load(std::memory_order_acquire)) fadeOut_ = fadeLength_;
  const std::int64_t left = clip_->frames - at;
  int n = int(std::min<std::int64_t>(frames, std::max<std::int64_t>(left, 0)));
  // Ends the block exactly where the countdown reaches 0. Running on to -1 would mean "not
  // stopping" again, and the sound would return at full gain.
  if (fadeOut_ >= 0) n = std::min(n, fadeOut_);
  const std::int16_t* src = clip_->samples.data() + at * clip_->channels;
  const bool mono = clip_->channels == 1;
  const float scale = clip_->scale;
  for (int i = 0; i < n; ++i) {
    float gain = scale;
    // At 48000 Hz the fade is 120 frames long: the gain factor starts at 0, then 1/120, and ends
    // at 119/120.
    if (fadeIn_ > 0) gain *= 1 - float(fadeIn_--) / float(fadeLength_);
    if (fadeOut_ >= 0) gain *= float(fadeOut_--) / float(fadeLength_);
    const float l = float(mono ? src[i] : src[2 * i]);
    const float r = float(mono ? src[i] : src[2 * i + 1]);
    mix[2 * i] += l * gain;
    mix[2 * i + 1] += r * gain;
  }
  at += n;
  frame_.store(at, std::memory_order_release);
  if (at >= clip_->frames || fadeOut_ == 0) {
    finished_.store(true, std::memory_order_release);
    return false;
  }
  return true;
}

}  // namespace media
