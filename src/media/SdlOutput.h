#pragma once
// The sound card, through SDL: float stereo, one short period per callback, in which the
// mixer renders straight into SDL's buffer.
//
// SDL 2 keeps its audio thread rendering and writing silence every period for as long as
// the device is open, paused or not. So after a few seconds in which nothing sounds
// (and nothing is being recorded) the output parks that thread: a keeper thread of ours
// takes the device's lock and holds it, and SDL's thread sleeps on it until the next
// wake(). Parking and unparking cost microseconds, where closing and reopening the device
// would cost milliseconds (PulseAudio: about a second to close) and the first period after
// the reopen.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "media/Output.h"

namespace media {

class Mixer;

class SdlOutput final : public Output {
 public:
  // Opens the default output device, paused; nullptr when none opens.
  static std::unique_ptr<SdlOutput> open(int rate, int periodFrames);
  ~SdlOutput() override;

  // Starts the callback; `mixer` must be made for rate() and outlive the output.
  void start(Mixer& mixer) override;
  int rate() const override { return rate_; }
  int periodFrames() const override { return period_; }
  void wake() override;
  void setBusy(bool busy) override;
  bool parked() const override { return parked_.load(std::memory_order_acquire); }
  // UI thread: the device went away while open (a headset unplugged, a card removed).
  // Nothing is heard from it again: SDL 2.26 calls the callback on, throwing the mix away at
  // a pace of whole milliseconds (other drivers and versions may stop calling it at all).
  // A parked device is not lost, only held.
  bool lost() const override;

 private:
  SdlOutput() = default;
  static void callback(void* self, std::uint8_t* stream, int bytes);
  void keep();

  std::uint32_t device_ = 0;
  int rate_ = 0;
  int period_ = 0;
  int periodBytes_ = 0;  // of the buffer SDL hands the callback
  Mixer* mixer_ = nullptr;
  std::atomic<std::int64_t> quietFrames_{0};  // written by the callback while it runs

  std::mutex mutex_;  // guards the three flags below, never held while waiting for SDL
  std::condition_variable changed_;
  bool quit_ = false;
  bool wakeRequested_ = false;
  bool busy_ = false;
  std::atomic<bool> parked_{false};
  std::thread keeper_;
};

}  // namespace media
