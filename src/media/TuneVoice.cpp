#include "media/TuneVoice.h"

#include <algorithm>

#include "media/SynthLibrary.h"
#include "media/SynthPool.h"

namespace media {

TuneVoice::TuneVoice(const MidiFile& file, int rate, int maxFrames, std::shared_ptr<SynthPool> pool,
                     fluid_synth_t* synth)
    : sysex_(file.sysex),
      length_(file.lengthUs * rate / 1000000),
      pool_(std::move(pool)),
      synth_(synth),
      fluid_(synth ? pool_->functions() : nullptr),
      buffer_(std::size_t(maxFrames) * 2) {
  events_.reserve(file.events.size());
  for (const MidiEvent& e : file.events) events_.push_back({e.timeUs * rate / 1000000, e});
}

TuneVoice::~TuneVoice() {
  if (pool_) pool_->give(synth_);
}

std::int64_t TuneVoice::frame() const {
  if (seekRequests_.load(std::memory_order_acquire) != seeksDone_.load(std::memory_order_acquire)) return 0;
  return frame_.load(std::memory_order_acquire);
}

void TuneVoice::send(const MidiEvent& e) {
  const int channel = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80: fluid_->fluid_synth_noteoff(synth_, channel, e.data1); break;
    case 0x90:
      if (e.data2 == 0) fluid_->fluid_synth_noteoff(synth_, channel, e.data1);
      else fluid_->fluid_synth_noteon(synth_, channel, e.data1, e.data2);
      break;
    case 0xA0: fluid_->fluid_synth_key_pressure(synth_, channel, e.data1, e.data2); break;
    case 0xB0: fluid_->fluid_synth_cc(synth_, channel, e.data1, e.data2); break;
    case 0xC0: fluid_->fluid_synth_program_change(synth_, channel, e.data1); break;
    case 0xD0: fluid_->fluid_synth_channel_pressure(synth_, channel, e.data1); break;
    case 0xE0: fluid_->fluid_synth_pitch_bend(synth_, channel, (e.data2 << 7) | e.data1); break;
    case 0xF0:
      fluid_->fluid_synth_sysex(synth_, sysex_.constData() + e.sysexOffset, int(e.sysexLength), nullptr,
                        nullptr, nullptr, 0);
      break;
    default: break;
  }
}

void TuneVoice::render(float* mix, int frames) {
  if (!synth_) return;
  float* buf = buffer_.data();
  fluid_->fluid_synth_write_float(synth_, frames, buf, 0, 2, buf, 1, 2);
  for (int i = 0; i < 2 * frames; ++i) mix[i] += buf[i];
}

// One last block of what sounds, faded out over a few milliseconds instead of a click.
void TuneVoice::renderFadeOut(float* mix, int frames) {
  if (!synth_) return;
  float* buf = buffer_.data();
  fluid_->fluid_synth_write_float(synth_, frames, buf, 0, 2, buf, 1, 2);
  const int fade = std::min(frames, 256);
  for (int i = 0; i < fade; ++i) {
    const float g = 1 - float(i + 1) / float(fade);
    mix[2 * i] += buf[2 * i] * g;
    mix[2 * i + 1] += buf[2 * i + 1] * g;
  }
}

bool TuneVoice::mixInto(float* mix, int frames) {
  if (closing_.load(std::memory_order_acquire)) {
    // Closed while it may still sound.
    renderFadeOut(mix, frames);
    return false;
  }
  std::int64_t at = frame_.load(std::memory_order_relaxed);
  const unsigned seeks = seekRequests_.load(std::memory_order_acquire);
  if (seeks != seeksDone_.load(std::memory_order_relaxed)) {
    if (synth_) fluid_->fluid_synth_system_reset(synth_);
    at = 0;
    next_ = 0;
    frame_.store(0, std::memory_order_release);
    seeksDone_.store(seeks, std::memory_order_release);
  }
  const bool play = playing_.load(std::memory_order_acquire);
  if (wasPlaying_ && !play) {
    // Stopped: the music falls silent at once, as a person expects of a stop button,
    // rather than letting held notes ring out through their release.
    wasPlaying_ = false;
    stopped_ = true;
    renderFadeOut(mix, frames);
    if (synth_) fluid_->fluid_synth_all_sounds_off(synth_, -1);
    frame_.store(at, std::memory_order_release);
    return true;
  }
  wasPlaying_ = play;
  if (play) stopped_ = false;

  int done = 0;
  while (done < frames) {
    int chunk = frames - done;
    if (play) {
      // Everything due by now, including the last note-offs when the tune stands at its end.
      while (next_ < events_.size() && events_[next_].frame <= at) {
        if (synth_) send(events_[next_].midi);
        ++next_;
      }
      if (at < length_) {
        if (next_ < events_.size()) chunk = int(std::min<std::int64_t>(chunk, events_[next_].frame - at));
        chunk = int(std::min<std::int64_t>(chunk, length_ - at));
        at += chunk;
      }
    }
    // A paused, silent synth costs nothing; one that still rings out is rendered, unless a
    // stop silenced it (a fresh synth may still count its killed voices for a while).
    const bool sounding = play || (synth_ && !stopped_ && fluid_->fluid_synth_get_active_voice_count(synth_) > 0);
    if (sounding) render(mix + 2 * done, chunk);
    resting_ = !sounding;
    done += chunk;
  }
  frame_.store(at, std::memory_order_release);
  return true;
}

}  // namespace media
