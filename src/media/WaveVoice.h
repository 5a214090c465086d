#pragma once
// One playback of a decoded wave: from a start frame to the end of the clip, or until
// stopped (then it fades out over a few milliseconds instead of clicking).

#include <atomic>
#include <cstdint>
#include <memory>

#include "media/Clip.h"
#include "media/Voice.h"

namespace media {

class WaveVoice final : public Voice {
 public:
  WaveVoice(std::shared_ptr<const Clip> clip, std::int64_t start);

  // The next frame to be heard; the clip's length once it has played to its end.
  std::int64_t frame() const { return frame_.load(std::memory_order_acquire); }
  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // UI thread: end this playback soon.
  void stop() { stopping_.store(true, std::memory_order_release); }

  bool mixInto(float* mix, int frames) override;

 private:
  std::shared_ptr<const Clip> clip_;  // kept alive by the voice; released on the UI thread
  std::atomic<std::int64_t> frame_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> finished_{false};
  int fadeIn_;        // frames of fade-in left (only when starting inside the sound)
  int fadeOut_ = -1;  // frames of fade-out left once stopping; -1 before
  int fadeLength_;
};

}  // namespace media
