#pragma once
// A MIDI tune on the sequencer device: our own sequencer sends the file's events to a
// FluidSynth synth at their frames, and the synth renders into the mix. It lives in the
// mixer from "open" to "close", playing or paused. It does not repeat by itself: at its end
// it stands at its length until told to go back to the start. The position is counted in
// rendered frames, so it is exact whatever the output.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/MidiFile.h"
#include "media/Voice.h"

typedef struct _fluid_synth_t fluid_synth_t;

namespace media {

class SynthPool;
struct SynthLibrary;

class TuneVoice final : public Voice {
 public:
  // UI thread. `synth` comes from `pool` and goes back to it when the voice is deleted.
  TuneVoice(const MidiFile& file, int rate, int maxFrames, std::shared_ptr<SynthPool> pool,
            fluid_synth_t* synth);
  ~TuneVoice() override;

  std::int64_t lengthFrames() const { return length_; }
  // The frame the tune stands at; the start at once after goToStart().
  std::int64_t frame() const;
  bool playing() const { return playing_.load(std::memory_order_acquire) && frame() < length_; }

  // UI thread; each takes effect at the next block the mixer renders.
  void play() { playing_.store(true, std::memory_order_release); }
  void pause() { playing_.store(false, std::memory_order_release); }
  void goToStart() { seekRequests_.fetch_add(1, std::memory_order_acq_rel); }
  void close() { closing_.store(true, std::memory_order_release); }

  bool mixInto(float* mix, int frames) override;
  bool resting() const override { return resting_; }

 private:
  struct Event {
    std::int64_t frame;
    MidiEvent midi;
  };
  void send(const MidiEvent& e);
  void render(float* mix, int frames);
  void renderFadeOut(float* mix, int frames);

  std::vector<Event> events_;
  QByteArray sysex_;
  std::int64_t length_;
  std::shared_ptr<SynthPool> pool_;
  fluid_synth_t* synth_;  // owned while the voice lives; may be null (then silent)
  const SynthLibrary* fluid_;  // what drives synth_; null with it
  std::vector<float> buffer_;

  std::atomic<bool> playing_{false};
  std::atomic<bool> closing_{false};
  std::atomic<unsigned> seekRequests_{0};
  std::atomic<unsigned> seeksDone_{0};
  std::atomic<std::int64_t> frame_{0};

  // Audio thread only.
  std::size_t next_ = 0;
  bool wasPlaying_ = false;
  bool stopped_ = false;  // paused by a command: what still rings in the synth is not heard
  bool resting_ = false;  // paused, and the synth was silent
};

}  // namespace media
