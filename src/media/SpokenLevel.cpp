/*
 * Trims a recorded word, brings it to a set loudness and fades its ends. levelSpokenWord chains
 * the rest, trimming first so that loudness and peak are measured on the kept samples alone.
 * Silence comes back as minus infinity from the two meters and as an empty vector from trimming
 * and levelling.
 */
#include "media/SpokenLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace media {
namespace {

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

// One second-order section, run in double precision over the whole signal.
struct Biquad {
  double b0, b1, b2, a1, a2;
  // Works in place, so v is saved in x1 before the output overwrites it. The history starts at
  // zero on each run.
  void run(std::vector<double>& x) const {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = v;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
};

// The two stages of the K-weighting, designed for any rate (at 48 kHz they are the
// broadcast standard's published coefficients).
Biquad presenceShelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  // tan() makes up for the frequency warping of the bilinear transform, keeping the corner at f0
  // whatever the rate. The rate must be above zero, which integratedLoudness checks first.
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad lowCut(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double a0 = 1.0 + k / q + k * k;
  // The numerator sums to zero, so a constant offset in the recording is filtered out.
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double loudnessOf(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

}  // namespace

double integratedLoudness(const std::vector<float>& mono, int rate) {
  if (mono.empty() || rate <= 0) return minusInfinity;
  std::vector<double> x(mono.begin(), mono.end());
  presenceShelf(rate).run(x);
  lowCut(rate).run(x);

  const std::size_t n = x.size();
  // At 48 kHz a block is 19200 samples and the step 4800, so one second gives 7 blocks. A shorter
  // word shrinks the block to n, and the loop runs once.
  const std::size_t block = std::min(n, std::size_t(std::lround(0.4 * rate)));
  const std::size_t step = std::max<std::size_t>(1, std::size_t(std::lround(0.1 * rate)));
  std::vector<double> blocks;
  for (std::size_t at = 0; at + block <= n; at += step) {
    double sum = 0;
    for (std::size_t i = at; i < at + block; ++i) sum += x[i] * x[i];
    blocks.push_back(sum / double(block));
  }

  // Averages energies, not decibels, over the blocks louder than the gate; 0 means that no block
  // passed.
  const auto gatedMean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double z : blocks) {
      if (z > 0 && loudnessOf(z) > gate) {
        sum += z;
        ++count;
      }
    }
    return count ? sum / count : 0.0;
  };
  const double aboveSilence = gatedMean(-70.0);
  if (aboveSilence <= 0) return minusInfinity;
  // With a first mean of -20 LUFS the second gate is -30, so quiet gaps inside the word don't pull
  // the result down.
  const double speech = gatedMean(loudnessOf(aboveSilence) - 10.0);
  return speech > 0 ? loudnessOf(speech) : minusInfinity;
}

double truePeak(const std::vector<float>& mono) {
  // Between samples i and i+1 at quarters, from a Hann-windowed sinc over 16 neighbours.
  constexpr int half = 8;
  constexpr int phases = 4;
  // Row 0 is neither filled nor read, as phase 0 is the sample itself. For the other phases t is
  // never a whole number, so the sinc never divides by zero.
  double kernel[phases][2 * half];
  for (int p = 1; p < phases; ++p) {
    for (int j = -half + 1; j <= half; ++j) {
      const double t = double(p) / phases - j;
      const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
      const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / half);
      kernel[p][j + half - 1] = sinc * window;
    }
  }
  const auto n = std::ptrdiff_t(mono.size());
  double peak = 0;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    peak = std::max(peak, std::fabs(double(mono[std::size_t(i)])));
    for (int p = 1; p < phases; ++p) {
      double v = 0;
      for (int j = -half + 1; j <= half; ++j) {
        const std::ptrdiff_t at = i + j;
        if (at >= 0 && at < n) v += mono[std::size_t(at)] * kernel[p][j + half - 1];
      }
      peak = std::max(peak, std::fabs(v));
    }
  }
  return peak > 0 ? 20.0 * std::log10(peak) : minusInfinity;
}

std::vector<float> trimSilence(const std::vector<float>& mono, int rate) {
  const std::size_t window = std::max<std::size_t>(1, std::size_t(rate / 100));  // 10 ms
  const std::size_t count = mono.size() / window + (mono.size() % window ? 1 : 0);
  std::vector<double> level(count);
  for (std::size_t w = 0; w < count; ++w) {
    const std::size_t from = w * window, to = std::min(mono.size(), from + window);
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(mono[i]) * mono[i];
    level[w] = std::sqrt(sum / double(to - from));
  }
  const double loudest = count ? *std::max_element(level.begin(), level.end()) : 0.0;
  // A loudest window of 0.5 gives a floor of 0.005; one of 0.05 would give 0.0005, so the fixed
  // 0.001 takes over.
  const double floor = std::max(loudest * std::pow(10.0, -40.0 / 20.0), std::pow(10.0, -60.0 / 20.0));
  const auto first = std::find_if(level.begin(), level.end(), [&](double l) { return l >= floor; });
  if (first == level.end()) return {};
  const auto last = std::find_if(level.rbegin(), level.rend(), [&](double l) { return l >= floor; });

  // A soft onset ("f", "h") and a fading last consonant lie just under the floor: keep a little.
  const auto keepBefore = std::size_t(0.03 * rate), keepAfter = std::size_t(0.08 * rate);
  const std::size_t begin = std::size_t(first - level.begin()) * window;
  // last counts from the back: with 10 windows and the last loud one at index 7 it is 2, and end
  // falls after 8 windows. The final window may be partial, hence the min.
  const std::size_t end = std::min(mono.size(), (count - std::size_t(last - level.rbegin())) * window);
  const std::size_t from = begin > keepBefore ? begin - keepBefore : 0;
  const std::size_t to = std::min(mono.size(), end + keepAfter);
  return {mono.begin() + std::ptrdiff_t(from), mono.begin() + std::ptrdiff_t(to)};
}

std::vector<float> levelSpokenWord(const std::vector<float>& mono, int rate) {
  std::vector<float> word = trimSilence(mono, rate);
  const double loudness = integratedLoudness(word, rate);
  if (word.empty() || !std::isfinite(loudness)) return {};
  // The smaller gain wins: at -26 LUFS with a peak of -6 dBTP, 10 dB is wanted but only 5 fits
  // under the ceiling.
  const double gainDb = std::min(spokenLoudness - loudness, spokenPeakCeiling - truePeak(word));
  const auto gain = float(std::pow(10.0, gainDb / 20.0));
  for (float& v : word) v *= gain;

  // Half the length at most, so the two fades never overlap; a single sample gets no fade.
  const std::size_t fade = std::min(word.size() / 2, std::max<std::size_t>(1, std::size_t(std::lround(fadeSeconds * rate))));
  for (std::size_t i = 0; i < fade; ++i) {
    const float ramp = float(i) / float(fade);
    word[i] *= ramp;
    word[word.size() - 1 - i] *= ramp;
  }
  return word;
}

}  // namespace media
