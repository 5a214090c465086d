#include "media/Clip.h"

#include <sndfile.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "media/ClipPrefetch.h"
#include "media/Resampler.h"

namespace media {
namespace {

// Longer files are refused rather than decoded into gigabytes of memory.
constexpr std::int64_t maxSeconds = 15 * 60;
// No speech or music is stored at a lower rate; a file that claims one (a few Hz, say) would
// blow a few kilobytes up into minutes of sound at the output rate, and seconds of work.
constexpr int minRate = 1000;

bool fail(QString* error, const QString& why) {
  if (error) *error = QStringLiteral("wav: ") + why;
  return false;
}

// 16-bit samples at the scale of a 16-bit file (so such a file at the mix's rate is kept
// exactly), or scaled down to fit when the conversion overshoots full scale.
void store(const std::vector<float>& in, Clip& clip) {
  float peak = 0;
  for (float x : in) peak = std::max(peak, std::fabs(x));
  clip.scale = std::max(peak / 32767.0f, 1.0f / 32768);
  const float toInt = 1.0f / clip.scale;
  clip.samples.resize(in.size());
  // Rounds half away from zero, as lround() does, without a library call per sample.
  for (std::size_t i = 0; i < in.size(); ++i) {
    const float x = std::clamp(in[i] * toInt, -32768.0f, 32767.0f);
    clip.samples[i] = std::int16_t(x + (x < 0 ? -0.5f : 0.5f));
  }
}

}  // namespace

std::shared_ptr<const Clip> loadClip(const QString& path, int rate, QString* error) {
  if (auto ready = takePrefetched(path, rate)) {
    if (error && !ready->clip) *error = ready->error;
    return ready->clip;
  }
  return decodeClip(path, rate, error);
}

std::shared_ptr<const Clip> decodeClip(const QString& path, int rate, QString* error) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    fail(error, QStringLiteral("no such file: ") + path);
    return nullptr;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
  if (!file) {
    fail(error, QString::fromUtf8(sf_strerror(nullptr)) + QStringLiteral(" ") + path);
    return nullptr;
  }
  const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closer(file, sf_close);
  if (info.channels <= 0 || info.samplerate <= 0) {
    fail(error, QStringLiteral("no channels or no rate: ") + path);
    return nullptr;
  }
  if (info.samplerate < minRate) {
    fail(error, QStringLiteral("sample rate too low: ") + path);
    return nullptr;
  }
  // Read what is really there: a truncated file holds fewer frames than its header says.
  const int channels = info.channels;
  const std::int64_t limit = maxSeconds * info.samplerate;
  // Read straight into the buffer, sized by the header and grown if the file holds more.
  std::vector<float> raw(std::size_t(std::clamp<sf_count_t>(info.frames, 4096, limit)) * std::size_t(channels));
  std::int64_t frames = 0;
  for (;;) {
    if (std::size_t((frames + 4096) * channels) > raw.size()) raw.resize(raw.size() * 2);
    const std::int64_t room = std::int64_t(raw.size()) / channels - frames;
    const sf_count_t got = sf_readf_float(file, raw.data() + frames * channels, room);
    if (got <= 0) break;
    frames += got;
    if (frames > limit) {
      fail(error, QStringLiteral("too long: ") + path);
      return nullptr;
    }
  }
  raw.resize(std::size_t(frames * channels));
  if (frames == 0) {
    fail(error, QStringLiteral("no sound in ") + path);
    return nullptr;
  }
  // Keep mono as mono (mixed to both sides); more than two channels fold into two.
  const int outChannels = channels == 1 ? 1 : 2;
  if (channels > 2) {
    std::vector<float> folded(std::size_t(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i) {
      float side[2] = {0, 0};
      for (int c = 0; c < channels; ++c) side[c % 2] += raw[std::size_t(i * channels + c)];
      folded[std::size_t(2 * i)] = side[0] / float((channels + 1) / 2);
      folded[std::size_t(2 * i + 1)] = side[1] / float(channels / 2);
    }
    raw.swap(folded);
  }
  auto clip = std::make_shared<Clip>();
  clip->rate = rate;
  clip->channels = outChannels;
  store(resample(raw.data(), frames, outChannels, info.samplerate, rate), *clip);
  clip->frames = std::int64_t(clip->samples.size()) / outChannels;
  return clip;
}

std::shared_ptr<const Clip> clipFromMono(const std::vector<float>& mono, int rate) {
  auto clip = std::make_shared<Clip>();
  clip->rate = rate;
  clip->channels = 1;
  clip->frames = std::int64_t(mono.size());
  store(mono, *clip);
  return clip;
}

}  // namespace media
