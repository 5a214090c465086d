#include "media/HeadlessOutput.h"

#include <chrono>

#include "media/Mixer.h"

namespace media {

HeadlessOutput::HeadlessOutput(Mixer& mixer, int rate, int periodFrames)
    : mixer_(mixer), rate_(rate), period_(periodFrames), buffer_(std::size_t(periodFrames) * 2) {
  thread_ = std::thread([this] { run(); });
}

HeadlessOutput::~HeadlessOutput() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  woken_.notify_all();
  thread_.join();
}

void HeadlessOutput::wake() {
  {
    const std::lock_guard lock(mutex_);
    wakeRequested_ = true;
  }
  woken_.notify_all();
}

void HeadlessOutput::run() {
  using clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<clock::duration>(
      std::chrono::duration<double>(double(period_) / rate_));
  auto due = clock::now();
  for (;;) {
    {
      // While nothing would change, sleep until the UI hands over a voice or a command.
      std::unique_lock lock(mutex_);
      if (mixer_.resting() && !wakeRequested_) {
        woken_.wait(lock, [&] { return quit_.load() || wakeRequested_; });
        due = clock::now();
      }
      wakeRequested_ = false;
      if (quit_.load()) break;
    }
    mixer_.render(buffer_.data(), period_);
    due += period;
    const auto now = clock::now();
    if (now - due > std::chrono::milliseconds(200)) due = now;  // after a stall, do not race
    std::this_thread::sleep_until(due);
  }
}

}  // namespace media
