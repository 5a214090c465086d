/*
 * Feeds one sample buffer to the running recordings, each from its own position, so one started
 * later still hears the beginning.
 */
#include "media/doubles/TestInput.h"

#include <algorithm>

#include "media/Recording.h"

namespace media {

void TestInput::start(Recording& into, int) { listeners_.push_back({&into, 0}); }

void TestInput::stop(const Recording& into) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [&](const Listener& l) { return l.into == &into; }),
                   listeners_.end());
}

void TestInput::advance(int frames) {
  if (frames <= 0) return;
  for (Listener& l : listeners_) {
    slice_.assign(std::size_t(frames), 0.0f);
    // With 5 samples, `at` 3 and 4 frames, two are copied and two stay silent.
    for (std::size_t i = 0; i < slice_.size() && l.at + i < samples_.size(); ++i) slice_[i] = samples_[l.at + i];
    l.at += slice_.size();
    l.into->write(slice_.data(), frames);
  }
}

}  // namespace media
