#pragma once
// What "record" captures: mono float at the engine's rate, written by the capture thread
// into chunks that the UI thread prepares ahead of it, so the writer never allocates. What
// does not fit (the UI fell far behind, or the recording reached its longest) is dropped.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace media {

class Recording {
 public:
  explicit Recording(int rate);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // The input's thread (or a test input): appends samples.
  void write(const float* mono, int frames);
  // UI thread: makes room for at least `frames` more beyond what is written, and a few
  // seconds besides. Call now and then while recording.
  void prepare(std::int64_t frames = 0);
  // Any thread: frames written so far.
  std::int64_t frames() const { return written_.load(std::memory_order_acquire); }
  // UI thread, once the writer has stopped: the samples written.
  std::vector<float> samples() const;

 private:
  int chunkFrames_;
  int maxChunks_;
  std::unique_ptr<float*[]> chunks_;   // made by the UI thread, in order
  std::atomic<int> ready_{0};          // chunks the writer may use
  std::atomic<std::int64_t> written_{0};
};

}  // namespace media
