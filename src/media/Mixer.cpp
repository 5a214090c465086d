#include "media/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/Voice.h"

namespace media {
namespace {

// One sound plays at 0.8 of full scale; above the ceiling the limiter takes the gain down at
// once and gives it back over about 80 ms, so sums of loud sounds stay below 1.
constexpr float headroom = 0.8f;
constexpr float ceiling = 0.95f;
constexpr double releaseSeconds = 0.08;

}  // namespace

Mixer::Mixer(int rate, int maxFrames)
    : sum_(std::size_t(maxFrames) * 2),
      maxFrames_(maxFrames),
      release_(float(1 - std::exp(-1.0 / (releaseSeconds * rate)))) {}

bool Mixer::add(Voice* voice) {
  if (!incoming_.push(voice)) return false;
  resting_.store(false, std::memory_order_release);
  return true;
}

Voice* Mixer::takeFinished() {
  Voice* voice = nullptr;
  return finished_.pop(voice) ? voice : nullptr;
}

void Mixer::render(float* out, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, maxFrames_);
    renderBlock(out, n);
    out += 2 * n;
    frames -= n;
  }
}

void Mixer::renderBlock(float* out, int frames) {
  Voice* voice = nullptr;
  while (activeCount_ < maxVoices && incoming_.pop(voice)) active_[std::size_t(activeCount_++)] = voice;
  if (activeCount_ == 0 && limiterGain_ == 1.0f) {  // nothing plays: silence, at no cost
    std::memset(out, 0, sizeof(float) * std::size_t(2 * frames));
    resting_.store(incoming_.empty(), std::memory_order_release);
    return;
  }

  float* sum = sum_.data();
  std::memset(sum, 0, sizeof(float) * std::size_t(2 * frames));
  for (int i = 0; i < activeCount_;) {
    Voice* v = active_[std::size_t(i)];
    if (v->mixInto(sum, frames) || !finished_.push(v)) {
      ++i;  // still playing, or the UI has not collected enough yet: keep it one more block
      continue;
    }
    active_[std::size_t(i)] = active_[std::size_t(--activeCount_)];
  }
  bool resting = limiterGain_ == 1.0f && incoming_.empty();
  for (int i = 0; resting && i < activeCount_; ++i) resting = active_[std::size_t(i)]->resting();
  resting_.store(resting, std::memory_order_release);

  float g = limiterGain_;
  for (int i = 0; i < frames; ++i) {
    const float l = sum[2 * i] * headroom;
    const float r = sum[2 * i + 1] * headroom;
    const float level = std::max(std::fabs(l), std::fabs(r));
    const float wanted = level > ceiling ? ceiling / level : 1.0f;
    g = wanted < g ? wanted : g + (wanted - g) * release_;
    if (wanted - g < 1e-3f) g = wanted;  // in float the recovery stalls short of 1: the mix would never rest
    out[2 * i] = l * g;
    out[2 * i + 1] = r * g;
  }
  limiterGain_ = g;
}

}  // namespace media
