#include "media/Resampler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>

namespace media {
namespace {

constexpr int maxPhases = 4096;  // ratios needing more phases use the nearest one
constexpr double kaiserBeta = 8.0;

double besselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 30; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-12) break;
  }
  return sum;
}

// Filter taps for every phase: taps[p * width + j] weighs input sample i - half + 1 + j for
// an output that falls at input position i + p / phases.
struct Filter {
  int phases = 1;
  int half = 8;  // taps on each side
  int width = 16;
  std::vector<float> taps;
};

std::shared_ptr<const Filter> makeFilter(int inRate, int outRate, int phases) {
  auto f = std::make_shared<Filter>();
  // Cut just below the lower of the two Nyquist frequencies; when going down in rate the
  // filter widens in input samples so that its quality stays the same.
  const double cutoff = 0.92 * std::min(1.0, double(outRate) / inRate);
  f->phases = phases;
  f->half = std::min(64, int(std::ceil(8 / std::min(1.0, double(outRate) / inRate))));
  f->width = 2 * f->half;
  f->taps.resize(std::size_t(phases) * f->width);
  const double norm = besselI0(kaiserBeta);
  for (int p = 0; p < phases; ++p) {
    const double frac = double(p) / phases;
    float* row = &f->taps[std::size_t(p) * f->width];
    double sum = 0;
    for (int j = 0; j < f->width; ++j) {
      const double t = (j - f->half + 1) - frac;  // distance from the output, in input samples
      const double x = t / f->half;
      const double window = std::fabs(x) >= 1 ? 0 : besselI0(kaiserBeta * std::sqrt(1 - x * x)) / norm;
      const double arg = M_PI * cutoff * t;
      const double sinc = t == 0 ? 1 : std::sin(arg) / arg;
      row[j] = float(cutoff * sinc * window);
      sum += row[j];
    }
    for (int j = 0; j < f->width; ++j) row[j] = float(row[j] / sum);  // unity gain at DC
  }
  return f;
}

// Filters are reused: a program opens many files of the same rate.
std::shared_ptr<const Filter> filterFor(int inRate, int outRate, int phases) {
  static std::mutex guard;
  static std::map<std::tuple<int, int, int>, std::shared_ptr<const Filter>> cache;
  const std::lock_guard lock(guard);
  auto& slot = cache[{inRate, outRate, phases}];
  if (!slot) slot = makeFilter(inRate, outRate, phases);
  return slot;
}

}  // namespace

std::vector<float> resample(const float* in, std::int64_t frames, int channels, int inRate,
                            int outRate) {
  if (inRate == outRate || frames <= 0) return std::vector<float>(in, in + frames * channels);
  const int g = std::gcd(inRate, outRate);
  const std::int64_t up = outRate / g;   // output samples per `down` input samples
  const std::int64_t down = inRate / g;
  const bool exact = up <= maxPhases;
  const auto filter = filterFor(inRate, outRate, exact ? int(up) : maxPhases);
  const int half = filter->half, width = filter->width;
  const std::int64_t outFrames = (frames * outRate + inRate - 1) / inRate;
  std::vector<float> out(std::size_t(outFrames * channels));
  for (std::int64_t n = 0; n < outFrames; ++n) {
    const std::int64_t pos = n * down;  // input position times `up`
    const std::int64_t i = pos / up;
    const int phase = exact ? int(pos % up) : int((pos % up) * maxPhases / up);
    const float* taps = &filter->taps[std::size_t(phase) * width];
    const std::int64_t first = i - half + 1;
    for (int c = 0; c < channels; ++c) {
      float acc = 0;
      if (first >= 0 && first + width <= frames) {
        const float* src = in + first * channels + c;
        for (int j = 0; j < width; ++j) acc += taps[j] * src[j * channels];
      } else {
        for (int j = 0; j < width; ++j) {
          const std::int64_t k = first + j;
          if (k >= 0 && k < frames) acc += taps[j] * in[k * channels + c];
        }
      }
      out[std::size_t(n * channels + c)] = acc;
    }
  }
  return out;
}

}  // namespace media
