#include "media/SdlOutput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "media/MediaLog.h"
#include "media/Mixer.h"
#include "media/SdlAudio.h"
#include "media/ThreadName.h"

namespace media {
namespace {

// Of nothing sounding before SDL's thread is parked. Long enough that a check for silence
// right after a sound (up to a few seconds of the card's output, as the end-to-end tests
// take it from SDL's disk driver) still sees the card running. Counted in the card's frames
// and on the clock, whichever is first: a driver that falls behind (SDL's disk driver on a
// busy machine) takes longer than that to play four seconds.
constexpr double quietSeconds = 4.0;
// How often the keeper looks at the quiet count while sound plays; parked, it only waits.
constexpr auto lookEvery = std::chrono::milliseconds(250);

}  // namespace

std::unique_ptr<SdlOutput> SdlOutput::open(int rate, int periodFrames) {
  if (!initSdlAudio()) return nullptr;
  std::unique_ptr<SdlOutput> out(new SdlOutput);
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = Uint16(periodFrames);
  want.callback = &SdlOutput::callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // Mixing at the card's own rate spares SDL a second conversion; the format stays ours.
  // The period is not left to the driver: SDL 2.26's dummy driver, allowed to change it,
  // reports 256 frames and then calls back with 256 frames' worth of bytes into a buffer
  // made for the 144 asked for. Held to ours, SDL calls back with exactly our period and
  // feeds a driver that wants another size through a buffer of its own.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (out->device_ == 0) {
    qCDebug(lcMedia, "sdl: no output device: %s", SDL_GetError());
    return nullptr;
  }
  out->rate_ = have.freq;
  out->period_ = have.samples;
  out->periodBytes_ = int(have.size);
  qCDebug(lcMedia, "sdl: output %d Hz, %d frames a period", out->rate_, out->period_);
  return out;
}

SdlOutput::~SdlOutput() {
  if (keeper_.joinable()) {
    {
      const std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    keeper_.join();  // unparks SDL's thread on its way out
  }
  if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
}

// SDL marks a device it has found gone as stopped; paused and playing devices, parked ones
// included, are still there. The look reads two flags and takes no lock, so it neither
// waits for a parked device nor costs a command anything.
bool SdlOutput::lost() const { return mixer_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

void SdlOutput::start(Mixer& mixer) {
  SDL_LockAudioDevice(device_);
  mixer_ = &mixer;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
  keeper_ = std::thread([this] {
    nameThisThread("tikko-keeper");
    keep();
  });
}

void SdlOutput::wake() {
  {
    const std::lock_guard lock(mutex_);
    wakeRequested_ = true;
  }
  changed_.notify_all();
}

void SdlOutput::setBusy(bool busy) {
  {
    const std::lock_guard lock(mutex_);
    busy_ = busy;
    wakeRequested_ = true;
  }
  changed_.notify_all();
}

// The keeper: looks now and then whether the mix has been quiet long enough, parks SDL's
// thread by holding the device lock (SDL takes it around every callback), and lets go of it
// at the next wake. The SDL lock is taken and released on this thread only.
void SdlOutput::keep() {
  using Clock = std::chrono::steady_clock;
  const auto quietFrames = std::int64_t(quietSeconds * rate_);
  const auto quietTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(quietSeconds));
  std::int64_t quietBefore = 0;
  Clock::time_point quietSince = Clock::now();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait_for(lock, lookEvery, [&] { return quit_; });
    if (quit_) break;
    const bool woken = std::exchange(wakeRequested_, false);  // the mix may be about to change
    // A count that fell since the last look started again: the quiet began when it did.
    const std::int64_t quiet = quietFrames_.load(std::memory_order_relaxed);
    const Clock::time_point now = Clock::now();
    if (quiet == 0 || quiet < quietBefore)
      quietSince = now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(quiet) / rate_));
    quietBefore = quiet;
    const bool longQuiet = quiet >= quietFrames || (quiet > 0 && now - quietSince >= quietTime);
    if (woken || busy_ || !longQuiet || !mixer_->resting()) continue;

    lock.unlock();
    SDL_LockAudioDevice(device_);  // waits for the callback under way, if any
    parked_.store(true, std::memory_order_release);
    lock.lock();
    // Something may have been handed over while the lock was being taken: then it is woken at once.
    changed_.wait(lock, [&] { return quit_ || wakeRequested_; });
    wakeRequested_ = false;
    quietFrames_.store(0, std::memory_order_relaxed);  // the callback is held: no race
    quietBefore = 0;
    quietSince = Clock::now();
    parked_.store(false, std::memory_order_release);
    SDL_UnlockAudioDevice(device_);
    if (quit_) break;
  }
}

void SdlOutput::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlOutput*>(self);
  // Never more than the buffer SDL said it made, whatever a driver claims the call holds.
  bytes = std::min(bytes, out->periodBytes_);
  const int frames = bytes / int(2 * sizeof(float));
  if (!out->mixer_) {
    std::memset(stream, 0, std::size_t(bytes));
    return;
  }
  out->mixer_->render(reinterpret_cast<float*>(stream), frames);
  const std::int64_t quiet = out->mixer_->resting() ? out->quietFrames_.load(std::memory_order_relaxed) + frames : 0;
  out->quietFrames_.store(quiet, std::memory_order_relaxed);
}

}  // namespace media
