#pragma once
// The output when no sound card opens: renders one period at a time and throws it away, so
// positions advance and tunes end just as with a card. While nothing sounds it rests until
// woken, as the card's output does.
//
// Paced by the clock (the program), a thread of its own renders in real time. Stepped (the
// tests), nothing runs by itself: step() renders what the thread would have in that time,
// and hands it out, so a test hears exactly what a resting and waking output lets through.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "media/Output.h"

namespace media {

class HeadlessOutput final : public Output {
 public:
  enum class Pace { RealTime, Stepped };

  HeadlessOutput(int rate, int periodFrames, Pace pace = Pace::RealTime);
  ~HeadlessOutput() override;

  int rate() const override { return rate_; }
  int periodFrames() const override { return period_; }
  void start(Mixer& mixer) override;  // real time: starts the thread
  void wake() override;
  bool parked() const override { return parked_.load(std::memory_order_acquire); }

  // Stepped: the next `frames` frames, interleaved stereo, a period at a time. A period in
  // which the output rests is silence, and the mix does not move on. Real time: silence.
  std::vector<float> step(int frames);

 private:
  // One period of the clock into `out` (`frames` at most a period); false, with nothing
  // rendered, while the output rests. Waits for a wake when `waitWhileResting`, and then
  // says so in *waited.
  bool turn(float* out, int frames, bool waitWhileResting, bool* waited = nullptr);
  void run();

  Mixer* mixer_ = nullptr;
  int rate_;
  int period_;
  Pace pace_;
  std::vector<float> buffer_;
  std::atomic<bool> quit_{false};
  std::atomic<bool> parked_{false};
  std::mutex mutex_;  // only for the wait while the mixer rests
  bool wakeRequested_ = false;
  std::condition_variable woken_;
  std::thread thread_;
};

}  // namespace media
