#pragma once
// The output when no sound card opens: a thread that renders one period at a time and
// throws it away, paced by the clock, so positions advance and tunes end in real time just
// as with a card. While nothing plays it sleeps until woken.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "media/Output.h"

namespace media {

class Mixer;

class HeadlessOutput final : public Output {
 public:
  HeadlessOutput(Mixer& mixer, int rate, int periodFrames);  // starts the thread
  ~HeadlessOutput() override;

  int rate() const override { return rate_; }
  int periodFrames() const override { return period_; }
  void wake() override;

 private:
  void run();

  Mixer& mixer_;
  int rate_;
  int period_;
  std::vector<float> buffer_;
  std::atomic<bool> quit_{false};
  std::mutex mutex_;  // only for the wait while the mixer rests
  bool wakeRequested_ = false;
  std::condition_variable woken_;
  std::thread thread_;
};

}  // namespace media
