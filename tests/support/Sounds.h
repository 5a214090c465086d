#pragma once
// Sounds made and read by the tests: the one tone generator and the one WAV reader.

#include <QString>
#include <vector>

// A sine tone of `ms` milliseconds at `rate`, mono float at `level` (its peak), faded in and
// out linearly over `fadeFrames` at each end (none when 0).
std::vector<float> toneSamples(double hz, int ms, int rate, float level = 0.5f, int fadeFrames = 0);

// A sound file as libsndfile reads it, samples interleaved as floats (a 16-bit sample s
// reads as s / 32768).
struct WavContent {
  QString error;  // empty when the file opened and was read whole
  int rate = 0;
  int channels = 0;
  int format = 0;  // libsndfile's SF_FORMAT_... bits
  bool pcm16Wav = false;  // a WAV file of 16-bit PCM samples, as the engine saves
  std::vector<float> samples;
  std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

WavContent readWav(const QString& path);
