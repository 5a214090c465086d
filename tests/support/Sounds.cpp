/*
 * Generates sine tones and reads sound files through libsndfile into floats; a failed read is told
 * in the result's error text.
 */
#include "support/Sounds.h"

#include <sndfile.h>

#include <QFile>
#include <algorithm>
#include <cmath>

std::vector<float> toneSamples(double hz, int ms, int rate, float level, int fadeFrames) {
  // Multiplied in 64 bits: 300 ms at 22050 gives 6615 frames. A negative length gives none.
  const auto frames = std::size_t(std::max(0, int(std::int64_t(rate) * ms / 1000)));
  std::vector<float> s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // The smaller ramp wins, so a tone shorter than two fades never reaches full level; the first
    // and last samples are zero.
    const double fade = fadeFrames > 0 ? std::min({1.0, double(i) / fadeFrames, double(frames - 1 - i) / fadeFrames}) : 1.0;
    s[i] = float(level * fade * std::sin(2 * M_PI * hz * double(i) / rate));
  }
  return s;
}

WavContent readWav(const QString& path) {
  WavContent w;
  SF_INFO info{};
  SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
  if (!file) {
    w.error = QString::fromUtf8(sf_strerror(nullptr));
    return w;
  }
  w.rate = info.samplerate;
  w.channels = info.channels;
  w.format = info.format;
  w.pcm16Wav = info.format == (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  w.samples.resize(std::size_t(std::max<sf_count_t>(info.frames, 0) * std::max(info.channels, 0)));
  const sf_count_t got = info.channels > 0 ? sf_readf_float(file, w.samples.data(), info.frames) : 0;
  if (got != info.frames) {
    w.error = QStringLiteral("short read");
    // Keeps just the frames that were read, so frames() stays true after a short read.
    w.samples.resize(std::size_t(std::max<sf_count_t>(got, 0) * info.channels));
  }
  sf_close(file);
  return w;
}
