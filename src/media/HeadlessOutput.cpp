#include "media/HeadlessOutput.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "media/Mixer.h"
#include "media/ThreadName.h"

namespace media {

HeadlessOutput::HeadlessOutput(int rate, int periodFrames, Pace pace)
    : rate_(rate), period_(periodFrames), pace_(pace), buffer_(std::size_t(periodFrames) * 2) {}

HeadlessOutput::~HeadlessOutput() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  woken_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void HeadlessOutput::start(Mixer& mixer) {
  mixer_ = &mixer;
  if (pace_ != Pace::RealTime) return;
  thread_ = std::thread([this] { run(); });
  // Named from here, so that it bears its name (for profiles and tests) once start() returns.
  nameThread(thread_, "tikko-clock");
}

void HeadlessOutput::wake() {
  {
    const std::lock_guard lock(mutex_);
    wakeRequested_ = true;
  }
  woken_.notify_all();
}

bool HeadlessOutput::turn(float* out, int frames, bool waitWhileResting, bool* waited) {
  {
    // While nothing would change, rest until the UI hands over a voice or a command.
    std::unique_lock lock(mutex_);
    if (mixer_->resting() && !wakeRequested_) {
      parked_.store(true, std::memory_order_release);
      if (!waitWhileResting) return false;
      woken_.wait(lock, [&] { return quit_.load() || wakeRequested_; });
      if (waited) *waited = true;
    }
    parked_.store(false, std::memory_order_release);
    wakeRequested_ = false;
    if (quit_.load()) return false;
  }
  mixer_->render(out, frames);
  return true;
}

std::vector<float> HeadlessOutput::step(int frames) {
  std::vector<float> out(std::size_t(std::max(frames, 0)) * 2, 0.0f);
  if (pace_ != Pace::Stepped || !mixer_) return out;
  for (int at = 0; at < frames; at += period_) turn(out.data() + 2 * at, std::min(period_, frames - at), false);
  return out;
}

void HeadlessOutput::run() {
  using clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<clock::duration>(
      std::chrono::duration<double>(double(period_) / rate_));
  auto due = clock::now();
  while (!quit_.load()) {
    bool rested = false;
    if (!turn(buffer_.data(), period_, true, &rested)) break;
    if (rested) due = clock::now();  // woken: time starts again from now
    due += period;
    const auto now = clock::now();
    if (now - due > std::chrono::milliseconds(200)) due = now;  // after a stall, do not race
    std::this_thread::sleep_until(due);
  }
}

}  // namespace media
