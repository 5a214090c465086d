#pragma once
// A wave file decoded into memory at the engine's rate, ready to mix: mono or stereo, kept
// as 16-bit samples (half the memory of float; the files are 16-bit themselves) that the
// mixer scales as it reads them. Immutable once made, so voices on the audio thread can
// read it while the UI thread holds it.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace media {

struct Clip {
  int rate = 0;
  int channels = 0;  // 1 or 2
  std::int64_t frames = 0;
  std::vector<std::int16_t> samples;  // interleaved
  float scale = 1.0f / 32768;          // a sample's value is samples[i] * scale
  float at(std::size_t i) const { return float(samples[i]) * scale; }
};

// Decodes any file libsndfile reads and converts it to `rate`. Fails (nullptr, "wav: ..."
// in *error) on a missing, unreadable or empty file, anything but a regular file, a file of
// another kind, a header without channels or with a rate below 1000 Hz or above 192 kHz, a
// sound longer than a minute (above 48 kHz: than a minute's frames at 48 kHz), and a sound that would take the clips alive together past
// 24 MB (the recording's clip counts, but is never refused). Prints nothing.
// A file that prefetchClips() was asked for comes from there, decoded ahead.
std::shared_ptr<const Clip> loadClip(const QString& path, int rate, QString* error = nullptr);
// The same, always decoding the file here and now.
std::shared_ptr<const Clip> decodeClip(const QString& path, int rate, QString* error = nullptr);

// A clip made from mono samples already at `rate` (the recording).
std::shared_ptr<const Clip> clipFromMono(const std::vector<float>& mono, int rate);

}  // namespace media
