/*
 * Holds a growing recording that one writer and the UI thread share without a lock. prepare()
 * stores a chunk before it raises ready_, and write() copies samples before it raises written_.
 * Each counter is released by one side and acquired by the other, so whatever it covers is
 * complete once seen.
 */
#include "media/Recording.h"

#include <algorithm>
#include <cstring>

namespace media {
namespace {

constexpr int maxMinutes = 30;
constexpr int secondsAhead = 8;  // a whole six-second recording needs no top-up

}  // namespace

// A chunk is one second, so the table has 30 * 60 = 1800 slots; made at full size here, it does
// not move while the writer uses it.
Recording::Recording(int rate)
    : chunkFrames_(std::max(rate, 1)),
      maxChunks_(maxMinutes * 60),
      chunks_(new float*[std::size_t(maxMinutes * 60)]()) {
  prepare();
}

Recording::~Recording() {
  for (int i = 0; i < ready_.load(); ++i) delete[] chunks_[std::size_t(i)];
}

void Recording::write(const float* mono, int frames) {
  std::int64_t at = written_.load(std::memory_order_relaxed);
  const std::int64_t room = std::int64_t(ready_.load(std::memory_order_acquire)) * chunkFrames_ - at;
  std::int64_t left = std::min<std::int64_t>(frames, room);
  while (left > 0) {
    // With chunks of 1000 frames, 300 frames arriving at 900 are split into 100 and 200.
    const int offset = int(at % chunkFrames_);
    const int n = int(std::min<std::int64_t>(left, chunkFrames_ - offset));
    std::memcpy(chunks_[std::size_t(at / chunkFrames_)] + offset, mono, sizeof(float) * std::size_t(n));
    mono += n;
    at += n;
    left -= n;
  }
  written_.store(at, std::memory_order_release);
}

void Recording::prepare(std::int64_t frames) {
  const std::int64_t wanted = frames + written_.load(std::memory_order_acquire) +
                              std::int64_t(secondsAhead) * chunkFrames_;
  int ready = ready_.load(std::memory_order_relaxed);
  while (ready < maxChunks_ && std::int64_t(ready) * chunkFrames_ < wanted) {
    chunks_[std::size_t(ready)] = new float[std::size_t(chunkFrames_)];
    ready_.store(++ready, std::memory_order_release);
  }
}

std::vector<float> Recording::samples() const {
  const std::int64_t n = frames();
  std::vector<float> out(static_cast<std::size_t>(n));
  for (std::int64_t at = 0; at < n; at += chunkFrames_) {
    const auto len = std::size_t(std::min<std::int64_t>(chunkFrames_, n - at));
    std::memcpy(out.data() + at, chunks_[std::size_t(at / chunkFrames_)], sizeof(float) * len);
  }
  return out;
}

}  // namespace media
