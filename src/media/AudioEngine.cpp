#include "media/AudioEngine.h"

#include <algorithm>

#include "media/HeadlessOutput.h"
#include "media/MediaLog.h"
#include "media/Mixer.h"
#include "media/Recording.h"
#include "media/SdlCapture.h"
#include "media/SdlOutput.h"
#include "media/SynthPool.h"
#include "media/Voice.h"

namespace {

constexpr int defaultRate = 48000;
// 3 ms: a key's sound waits for the next period, so the period bounds how late it comes
// (at 256 frames, 5.3 ms, one press in ten waited longer than a period). A whole number of
// milliseconds, because SDL's disk and dummy drivers pace themselves in whole milliseconds
// and would otherwise run fast of real time.
constexpr int defaultPeriod = 144;

enum class OutputKind { None, Manual, Sdl, Headless };

struct Capture {
  std::shared_ptr<media::Recording> recording;
  std::unique_ptr<media::SdlCapture> input;  // none with the manual output, or no input
  std::size_t testInputAt = 0;
};

}  // namespace

struct AudioEngine::Impl {
  OutputKind kind = OutputKind::None;
  int rate = defaultRate;
  int period = defaultPeriod;
  std::shared_ptr<media::SynthPool> synths;
  QString soundFont;  // empty: the system's
  QString synthLibrary;  // empty: the system's
  std::unique_ptr<media::Mixer> mixer;
  std::unique_ptr<media::Output> output;  // none with the manual output
  // Owners of the voices the mixer holds; the audio thread only sees raw pointers.
  std::vector<std::shared_ptr<media::Voice>> playing;
  std::vector<float> testInput;
  std::vector<Capture> captures;

  void stopOutput() {
    output.reset();  // joins the output's thread
    kind = OutputKind::None;
  }
  // The card went away while we played: our own clock takes over the same mixer at the
  // same rate, so every voice, tune and recording goes on from where it stood, unheard.
  void replaceLostOutput() {
    auto* card = kind == OutputKind::Sdl ? static_cast<media::SdlOutput*>(output.get()) : nullptr;
    if (!card || !card->lost()) return;
    qCDebug(lcMedia, "sdl: output device lost; the clock of our own takes over");
    output.reset();  // unparks SDL's thread and closes the device: no callback runs after this
    output = std::make_unique<media::HeadlessOutput>(*mixer, rate, period);
    kind = OutputKind::Headless;
    if (!captures.empty()) output->setBusy(true);
  }
  static constexpr int blockFrames = 4096;
  void makeMixer() {
    if (!mixer) mixer = std::make_unique<media::Mixer>(rate, std::max(period, blockFrames));
  }
};

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}

AudioEngine::~AudioEngine() {
  impl_->captures.clear();
  impl_->stopOutput();
  impl_->playing.clear();
}

AudioEngine& AudioEngine::instance() {
  static AudioEngine engine;
  return engine;
}

void AudioEngine::useManualOutput(int sampleRate, int periodFrames) {
  Impl& d = *instance().impl_;
  if (d.kind == OutputKind::Manual && d.rate == sampleRate && d.period == periodFrames) return;
  d.stopOutput();
  if (d.rate != sampleRate) {  // nothing may play on at the old rate
    d.mixer.reset();
    d.playing.clear();
    d.synths.reset();
  }
  d.rate = sampleRate;
  d.period = periodFrames;
  d.makeMixer();
  d.kind = OutputKind::Manual;
}

std::vector<float> AudioEngine::pull(int frames) {
  std::vector<float> out(std::size_t(std::max(frames, 0)) * 2, 0.0f);
  if (impl_->kind != OutputKind::Manual || frames <= 0) return out;
  impl_->mixer->render(out.data(), frames);
  for (Capture& c : impl_->captures) {
    const std::vector<float>& in = impl_->testInput;
    std::vector<float> slice(std::size_t(frames), 0.0f);
    for (std::size_t i = 0; i < slice.size() && c.testInputAt + i < in.size(); ++i) slice[i] = in[c.testInputAt + i];
    c.testInputAt += slice.size();
    c.recording->prepare(frames);
    c.recording->write(slice.data(), frames);
  }
  collect();
  return out;
}

void AudioEngine::useSoundFont(const QString& path) { instance().impl_->soundFont = path; }

void AudioEngine::useSynthLibrary(const QString& fileName) { instance().impl_->synthLibrary = fileName; }

void AudioEngine::setTestInput(std::vector<float> mono) { impl_->testInput = std::move(mono); }

int AudioEngine::sampleRate() const { return impl_->rate; }
int AudioEngine::periodFrames() const { return impl_->period; }

void AudioEngine::ensureOutput() {
  Impl& d = *impl_;
  if (d.kind != OutputKind::None) return;
  media::routeLibraryLogs();
  if (auto card = media::SdlOutput::open(defaultRate, defaultPeriod)) {
    d.rate = card->rate();
    d.period = card->periodFrames();
    d.makeMixer();
    card->start(*d.mixer);
    d.output = std::move(card);
    d.kind = OutputKind::Sdl;
    return;
  }
  // No sound card: a clock of our own keeps time, so everything behaves as with a card.
  d.makeMixer();
  d.output = std::make_unique<media::HeadlessOutput>(*d.mixer, d.rate, d.period);
  d.kind = OutputKind::Headless;
}

void AudioEngine::startRecording(const std::shared_ptr<media::Recording>& recording) {
  ensureOutput();
  Capture c;
  c.recording = recording;
  if (impl_->kind != OutputKind::Manual) c.input = media::SdlCapture::open(impl_->rate, *recording);
  impl_->captures.push_back(std::move(c));
  if (impl_->output) impl_->output->setBusy(true);
}

void AudioEngine::stopRecording(const media::Recording* recording) {
  auto& all = impl_->captures;
  all.erase(std::remove_if(all.begin(), all.end(),
                           [&](const Capture& c) { return c.recording.get() == recording; }),
            all.end());  // closing the input waits for its last callback
  if (impl_->output) impl_->output->setBusy(!all.empty());
}

bool AudioEngine::outputResting() const { return impl_->output && impl_->output->parked(); }

bool AudioEngine::start(std::shared_ptr<media::Voice> voice) {
  ensureOutput();
  collect();
  if (!voice || !impl_->mixer->add(voice.get())) return false;
  impl_->playing.push_back(std::move(voice));
  if (impl_->output) impl_->output->wake();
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
  if (!d.synths || d.synths->soundFont() != d.soundFont || d.synths->library() != d.synthLibrary)
    d.synths = std::make_shared<media::SynthPool>(d.rate, d.soundFont, d.synthLibrary);
  return d.synths;
}
