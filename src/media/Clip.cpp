#include "media/Clip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "media/ClipPrefetch.h"
#include "media/Resampler.h"
#include "files/SafeFile.h"

namespace media {
namespace {

// Longer sounds are refused: the board's are a second or two, and a minute at the output rate
// is already 11 MB of stereo. Above 48 kHz the limit is as many frames as a minute at 48 kHz,
// so that what is read never takes more than 23 MB either.
constexpr std::int64_t maxSeconds = 60;
constexpr int longestAtRate = 48000;
// No speech or music is stored at a lower rate; a file that claims one (a few Hz, say) would
// blow a few kilobytes up into minutes of sound at the output rate, and seconds of work.
constexpr int minRate = 1000;
// Nor at a higher one.
constexpr int maxRate = 192000;
// All the clips alive at once hold at most this much: 41 slots of a minute each would need
// gigabytes. The board's own sounds take about 4 MB; a recording is never refused.
constexpr std::int64_t maxHeldBytes = 24 * 1024 * 1024;
std::atomic<std::int64_t> heldBytes{0};
// One decoding at a time (the worker decoding ahead, the UI thread opening): their scratch
// buffers are what a long sound costs most.
std::mutex decoding;

bool fail(QString* error, const QString& why) {
  if (error) *error = QStringLiteral("wav: ") + why;
  return false;
}

// A clip whose samples count against maxHeldBytes while it lives.
std::shared_ptr<Clip> countedClip(Clip&& made) {
  const auto bytes = std::int64_t(made.samples.size() * sizeof(std::int16_t));
  heldBytes += bytes;
  return std::shared_ptr<Clip>(new Clip(std::move(made)), [bytes](Clip* clip) {
    heldBytes -= bytes;
    delete clip;
  });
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
  // Only a regular file of a sound's size: a FIFO would block, a device never end, and a
  // sparse file of gigabytes costs nothing on the disk.
  QString why;
  files::RegularFile source(path, files::maxSoundBytes, &why);
  if (!source.isOpen()) {
    fail(error, why);
    return nullptr;
  }
  const qint64 fileBytes = source.size();
  SF_INFO info{};
  SNDFILE* file = sf_open_fd(source.release(), SFM_READ, &info, SF_TRUE);
  if (!file) {
    fail(error, QString::fromUtf8(sf_strerror(nullptr)) + QStringLiteral(" ") + path);
    return nullptr;
  }
  const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closer(file, sf_close);
  if (info.channels <= 0 || info.samplerate <= 0) {
    fail(error, QStringLiteral("no channels or no rate: ") + path);
    return nullptr;
  }
  if (info.samplerate < minRate || info.samplerate > maxRate) {
    fail(error, QStringLiteral("sample rate out of range: ") + path);
    return nullptr;
  }
  const int channels = info.channels;
  // Mono stays mono (mixed to both sides); more than two channels fold into two as they are
  // read, so only two are ever held.
  const int outChannels = channels == 1 ? 1 : 2;
  const std::int64_t limit = maxSeconds * std::min(info.samplerate, longestAtRate);
  const std::lock_guard oneAtATime(decoding);
  // Room for what the file can really hold: the header's count, but never more frames than
  // the file has bytes per channel, nor more than the longest sound. The header may lie.
  std::vector<float> raw;
  raw.reserve(std::size_t(std::clamp(std::min<std::int64_t>(info.frames, fileBytes / channels), std::int64_t(0), limit)) * std::size_t(outChannels));
  const int blockFrames = std::max(1, 65536 / channels);
  std::vector<float> block(std::size_t(blockFrames) * std::size_t(channels));
  std::int64_t frames = 0;
  for (;;) {
    const sf_count_t got = sf_readf_float(file, block.data(), blockFrames);
    if (got <= 0) break;
    if (frames + got > limit) {
      fail(error, QStringLiteral("too long: ") + path);
      return nullptr;
    }
    if (channels <= 2) {
      raw.insert(raw.end(), block.begin(), block.begin() + std::ptrdiff_t(got * channels));
    } else {
      for (sf_count_t i = 0; i < got; ++i) {
        float side[2] = {0, 0};
        for (int c = 0; c < channels; ++c) side[c % 2] += block[std::size_t(i * channels + c)];
        raw.push_back(side[0] / float((channels + 1) / 2));
        raw.push_back(side[1] / float(channels / 2));
      }
    }
    frames += got;
  }
  if (frames == 0) {
    fail(error, QStringLiteral("no sound in ") + path);
    return nullptr;
  }
  // Refused before the conversion's work when the clips alive already hold enough.
  const std::int64_t outBytes = (frames * rate / info.samplerate + 1) * outChannels * std::int64_t(sizeof(std::int16_t));
  if (heldBytes.load() + outBytes > maxHeldBytes) {
    fail(error, QStringLiteral("too much sound open at once: ") + path);
    return nullptr;
  }
  block = {};
  std::vector<float> converted = resample(raw.data(), frames, outChannels, info.samplerate, rate);
  raw = {};  // before the 16-bit copy is made
  Clip clip;
  clip.rate = rate;
  clip.channels = outChannels;
  store(converted, clip);
  clip.frames = std::int64_t(clip.samples.size()) / outChannels;
  return countedClip(std::move(clip));
}

std::shared_ptr<const Clip> clipFromMono(const std::vector<float>& mono, int rate) {
  Clip clip;
  clip.rate = rate;
  clip.channels = 1;
  clip.frames = std::int64_t(mono.size());
  store(mono, clip);
  return countedClip(std::move(clip));
}

}  // namespace media
