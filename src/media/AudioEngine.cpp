#include "media/AudioEngine.h"

#include <algorithm>
#include <future>

#include "media/HeadlessOutput.h"
#include "media/Input.h"
#include "media/MediaLog.h"
#include "media/Mixer.h"
#include "media/Recording.h"
#include "media/SdlAudio.h"
#include "media/SdlInput.h"
#include "media/SdlOutput.h"
#include "media/SynthPool.h"
#include "media/ThreadName.h"
#include "media/Voice.h"

namespace {

constexpr int defaultRate = 48000;
// 3 ms: a key's sound waits for the next period, so the period bounds how late it comes
// (at 256 frames, 5.3 ms, one press in ten waited longer than a period). A whole number of
// milliseconds, because SDL's disk and dummy drivers pace themselves in whole milliseconds
// and would otherwise run fast of real time.
constexpr int defaultPeriod = 144;

}  // namespace

struct AudioEngine::Impl {
  int rate = defaultRate;
  int period = defaultPeriod;
  std::shared_ptr<media::SynthPool> synths;
  // Every pool made, also those that only tunes still playing hold.
  std::vector<std::weak_ptr<media::SynthPool>> pools;
  QString soundFont;  // empty: the system's
  QString synthLibrary;  // empty: the system's
  std::unique_ptr<media::Mixer> mixer;
  std::unique_ptr<media::Output> output;  // none until the first open
  std::future<std::unique_ptr<media::SdlOutput>> cardOpening;  // openOutputAhead()'s
  std::unique_ptr<media::Input> input;    // the default one is made at the first "record"
  // Owners of the voices the mixer holds; the audio thread only sees raw pointers.
  std::vector<std::shared_ptr<media::Voice>> playing;
  std::vector<std::shared_ptr<media::Recording>> recordings;  // written by the input

  static constexpr int blockFrames = 4096;
  void makeMixer() {
    if (!mixer) mixer = std::make_unique<media::Mixer>(rate, std::max(period, blockFrames));
  }
  // Takes `next` as the output: the mixer is made at its rate (what played at another rate
  // is dropped) and handed to it.
  void setOutput(std::unique_ptr<media::Output> next) {
    output.reset();  // stops the old one's rendering
    if (next->rate() != rate) {
      mixer.reset();
      playing.clear();
      synths.reset();
    }
    rate = next->rate();
    period = next->periodFrames();
    makeMixer();
    next->start(*mixer);
    output = std::move(next);
    if (!recordings.empty()) output->setBusy(true);
  }
  // The card went away while we played: our own clock takes over the same mixer at the
  // same rate, so every voice, tune and recording goes on from where it stood, unheard.
  void replaceLostOutput() {
    if (!output || !output->lost()) return;
    qCDebug(lcMedia, "sdl: output device lost; the clock of our own takes over");
    output.reset();  // closes the device: no callback runs after this
    setOutput(std::make_unique<media::HeadlessOutput>(rate, period));
  }
};

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}

AudioEngine::~AudioEngine() { shutDown(); }

void AudioEngine::shutDown() {
  Impl& d = *impl_;
  if (d.cardOpening.valid()) d.cardOpening.get();  // opened, and closed at once
  for (const auto& r : d.recordings) d.input->stop(*r);
  d.recordings.clear();
  d.input.reset();
  d.output.reset();  // closes the device: no callback runs after this
  d.playing.clear();
  d.mixer.reset();  // it pointed at the voices just let go
  d.synths.reset();
  for (const auto& held : d.pools)
    if (const auto pool = held.lock()) pool->endWorker();  // a device still open holds it
  d.pools.clear();
  media::quitSdlAudio();
}

AudioEngine& AudioEngine::instance() {
  static AudioEngine engine;
  return engine;
}

void AudioEngine::useOutput(std::unique_ptr<media::Output> output) {
  if (!output) return;
  if (impl_->cardOpening.valid()) impl_->cardOpening.get();  // not wanted after all
  impl_->setOutput(std::move(output));
}

void AudioEngine::useInput(std::unique_ptr<media::Input> input) {
  Impl& d = *impl_;
  if (d.input)
    for (const auto& r : d.recordings) d.input->stop(*r);
  d.recordings.clear();
  if (d.output) d.output->setBusy(false);
  d.input = std::move(input);
}

void AudioEngine::useSoundFont(const QString& path) { instance().impl_->soundFont = path; }

void AudioEngine::useSynthLibrary(const QString& fileName) { instance().impl_->synthLibrary = fileName; }

int AudioEngine::sampleRate() const { return impl_->rate; }
int AudioEngine::periodFrames() const { return impl_->period; }

void AudioEngine::ensureOutput() {
  Impl& d = *impl_;
  if (d.output) return;
  auto card = d.cardOpening.valid() ? d.cardOpening.get() : media::SdlOutput::open(defaultRate, defaultPeriod);
  if (card) {
    d.setOutput(std::move(card));
    return;
  }
  // No sound card: a clock of our own keeps time, so everything behaves as with a card.
  d.setOutput(std::make_unique<media::HeadlessOutput>(d.rate, d.period));
}

void AudioEngine::openOutputAhead() {
  Impl& d = *impl_;
  if (d.output || d.cardOpening.valid()) return;
  // SDL's audio is touched from that thread alone until get() hands the card over.
  d.cardOpening = std::async(std::launch::async, [] {
    media::nameThisThread("tikko-opencard");
    auto card = media::SdlOutput::open(defaultRate, defaultPeriod);
    media::endSdlOnThisThread();
    return card;
  });
}

void AudioEngine::startRecording(const std::shared_ptr<media::Recording>& recording) {
  Impl& d = *impl_;
  ensureOutput();
  if (!d.input) d.input = std::make_unique<media::SdlInput>();
  d.input->start(*recording, d.rate);
  d.recordings.push_back(recording);
  d.output->setBusy(true);
}

void AudioEngine::stopRecording(const media::Recording* recording) {
  Impl& d = *impl_;
  const auto it = std::find_if(d.recordings.begin(), d.recordings.end(),
                               [&](const auto& r) { return r.get() == recording; });
  if (it == d.recordings.end()) return;
  d.input->stop(**it);  // waits for the input's last write
  d.recordings.erase(it);
  if (d.output) d.output->setBusy(!d.recordings.empty());
}

bool AudioEngine::outputResting() const { return impl_->output && impl_->output->parked(); }

bool AudioEngine::start(std::shared_ptr<media::Voice> voice) {
  ensureOutput();
  collect();
  if (!voice || !impl_->mixer->add(voice.get())) return false;
  impl_->playing.push_back(std::move(voice));
  impl_->output->wake();
  return true;
}

void AudioEngine::wake() {
  if (impl_->output) impl_->output->wake();
}

void AudioEngine::collect() {
  if (!impl_->mixer) return;
  impl_->replaceLostOutput();
  auto& playing = impl_->playing;
  while (media::Voice* done = impl_->mixer->takeFinished()) {
    const auto it = std::find_if(playing.begin(), playing.end(),
                                 [done](const auto& v) { return v.get() == done; });
    if (it != playing.end()) {
      std::swap(*it, playing.back());
      playing.pop_back();
    }
  }
}

int AudioEngine::blockFrames() const { return std::max(impl_->period, Impl::blockFrames); }

std::shared_ptr<media::SynthPool> AudioEngine::synths() {
  // Tunes still playing keep the pool they took their synth from.
  Impl& d = *impl_;
  if (!d.synths || d.synths->soundFont() != d.soundFont || d.synths->library() != d.synthLibrary) {
    d.synths = std::make_shared<media::SynthPool>(d.rate, d.soundFont, d.synthLibrary);
    std::erase_if(d.pools, [](const auto& held) { return held.expired(); });
    d.pools.push_back(d.synths);
  }
  return d.synths;
}
