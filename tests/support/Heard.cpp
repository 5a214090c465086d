// Finding a sound in the mix by normalised cross-correlation, computed with an FFT so that a
// few seconds of mix against a whole sound stay fast.
#include "support/Heard.h"

#include "support/Sounds.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

namespace {

// A copy of the sound, whatever its level, scores near 1; another sound, silence or a
// sound cut short well before its end scores far lower.
constexpr double threshold = 0.75;
// Mix windows quieter than this (relative to the sound) are silence, not a faint copy.
constexpr double silenceFloor = 1e-4;

std::vector<double> loadMono(const QString& path, int rate) {
  const WavContent wav = readWav(path);
  const std::size_t got = wav.frames();
  if (got == 0 || wav.rate <= 0) return {};
  std::vector<double> mono(got);
  for (std::size_t i = 0; i < got; ++i) {
    double s = 0;
    for (int c = 0; c < wav.channels; ++c) s += wav.samples[i * std::size_t(wav.channels) + std::size_t(c)];
    mono[i] = s / wav.channels;
  }
  if (wav.rate == rate) return mono;
  // Linear interpolation is plenty for matching: the correlation hardly notices it.
  const auto outFrames = std::size_t(double(got) * rate / wav.rate);
  std::vector<double> out(outFrames);
  for (std::size_t n = 0; n < outFrames; ++n) {
    const double x = double(n) * wav.rate / rate;
    const auto i = std::size_t(x);
    const double frac = x - double(i);
    const double a = mono[std::min(i, mono.size() - 1)];
    const double b = mono[std::min(i + 1, mono.size() - 1)];
    out[n] = a + (b - a) * frac;
  }
  return out;
}

void fft(std::vector<std::complex<double>>& a, bool inverse) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * M_PI / double(len) * (inverse ? 1 : -1);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        const auto u = a[i + k];
        const auto v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  if (inverse)
    for (auto& x : a) x /= double(n);
}

struct Scores {
  std::vector<double> at;  // score of the sound starting at each mix frame
  std::size_t soundFrames = 0;
};

Scores correlate(const std::vector<float>& stereoMix, int mixRate, const QString& wavPath) {
  Scores result;
  const std::vector<double> sound = loadMono(wavPath, mixRate);
  const std::size_t n = stereoMix.size() / 2, m = sound.size();
  double soundEnergy = 0;
  for (double s : sound) soundEnergy += s * s;
  if (n == 0 || m == 0 || soundEnergy <= 0) return result;
  result.soundFrames = m;

  std::size_t size = 1;
  while (size < n + m) size <<= 1;
  std::vector<std::complex<double>> mix(size), tpl(size);
  std::vector<double> square(n + m + 1, 0.0);  // prefix sums of the mix's energy
  for (std::size_t i = 0; i < n; ++i) {
    const double s = 0.5 * (double(stereoMix[2 * i]) + double(stereoMix[2 * i + 1]));
    mix[i] = s;
    square[i + 1] = square[i] + s * s;
  }
  for (std::size_t i = n; i < n + m; ++i) square[i + 1] = square[i];
  for (std::size_t i = 0; i < m; ++i) tpl[i] = sound[i];
  fft(mix, false);
  fft(tpl, false);
  for (std::size_t i = 0; i < size; ++i) mix[i] *= std::conj(tpl[i]);
  fft(mix, true);

  result.at.assign(n, 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    const double windowEnergy = square[k + m] - square[k];
    if (windowEnergy < silenceFloor * soundEnergy) continue;
    result.at[k] = mix[k].real() / std::sqrt(soundEnergy * windowEnergy);
  }
  return result;
}

}  // namespace

Match findSound(const std::vector<float>& stereoMix, int mixRate, const QString& wavPath) {
  const Scores s = correlate(stereoMix, mixRate, wavPath);
  Match best;
  for (std::size_t k = 0; k < s.at.size(); ++k) {
    if (s.at[k] > best.score) {
      best.score = s.at[k];
      best.frame = int(k);
    }
  }
  best.found = best.score >= threshold;
  if (!best.found) best.frame = -1;
  return best;
}

int countSound(const std::vector<float>& stereoMix, int mixRate, const QString& wavPath,
               int minGapMs) {
  const Scores s = correlate(stereoMix, mixRate, wavPath);
  // A steady sound matches almost as well a little after its true start (the window then
  // holds less of it and some silence), so starts closer than half the sound count once.
  const auto gap = std::max<std::size_t>(std::size_t(std::max(minGapMs, 0)) * std::size_t(mixRate) / 1000,
                                         s.soundFrames / 2);
  std::vector<std::size_t> candidates;
  for (std::size_t k = 0; k < s.at.size(); ++k)
    if (s.at[k] >= threshold) candidates.push_back(k);
  std::sort(candidates.begin(), candidates.end(),
            [&](std::size_t a, std::size_t b) { return s.at[a] > s.at[b]; });
  std::vector<std::size_t> starts;
  for (std::size_t k : candidates) {
    const bool near = std::any_of(starts.begin(), starts.end(), [&](std::size_t t) {
      return (k > t ? k - t : t - k) < gap;
    });
    if (!near) starts.push_back(k);
  }
  return int(starts.size());
}

float peak(const std::vector<float>& mix) {
  float p = 0;
  for (float s : mix) p = std::max(p, std::fabs(s));
  return p;
}
