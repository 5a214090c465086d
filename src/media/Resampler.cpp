#include "media/Resampler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <numeric>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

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
  // A multiple of four, so the width is a multiple of eight for the vector loop.
  f->half = std::min(64, (int(std::ceil(8 / std::min(1.0, double(outRate) / inRate))) + 3) / 4 * 4);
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
      const double arg = std::numbers::pi * cutoff * t;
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

#if defined(__SSE__) || defined(_M_X64)
// Eight taps at a time in two vector registers; the compilers we use do not vectorise the
// plain loop below at -O2, and this is most of the start-up's work.
inline float dot(const float* taps, const float* src, int width) {
  __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
  for (int j = 0; j < width; j += 8) {
    a = _mm_add_ps(a, _mm_mul_ps(_mm_loadu_ps(taps + j), _mm_loadu_ps(src + j)));
    b = _mm_add_ps(b, _mm_mul_ps(_mm_loadu_ps(taps + j + 4), _mm_loadu_ps(src + j + 4)));
  }
  float acc[4];
  _mm_storeu_ps(acc, _mm_add_ps(a, b));
  return (acc[0] + acc[2]) + (acc[1] + acc[3]);
}
#else
// Eight independent sums, so that the compiler may keep them in vector registers.
inline float dot(const float* taps, const float* src, int width) {
  float acc[8] = {};
  for (int j = 0; j < width; j += 8)
    for (int k = 0; k < 8; ++k) acc[k] += taps[j + k] * src[j + k];
  return ((acc[0] + acc[4]) + (acc[1] + acc[5])) + ((acc[2] + acc[6]) + (acc[3] + acc[7]));
}
#endif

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

  // Step through the input without dividing: input frame i, and where between i and i + 1
  // the output falls, in units of 1 / up.
  const std::int64_t whole = down / up, part = down % up;
  std::int64_t i = 0, phase = 0;
  for (std::int64_t n = 0; n < outFrames; ++n) {
    const int row = exact ? int(phase) : int(phase * maxPhases / up);
    const float* taps = &filter->taps[std::size_t(row) * std::size_t(width)];
    const std::int64_t first = i - half + 1;
    float* dst = &out[std::size_t(n * channels)];
    if (first >= 0 && first + width <= frames) {
      if (channels == 1) {
        dst[0] = dot(taps, in + first, width);
      } else {
        for (int c = 0; c < channels; ++c) {
          const float* src = in + first * channels + c;
          float acc = 0;
          for (int j = 0; j < width; ++j) acc += taps[j] * src[j * channels];
          dst[c] = acc;
        }
      }
    } else {
      for (int c = 0; c < channels; ++c) {
        float acc = 0;
        for (int j = 0; j < width; ++j) {
          const std::int64_t k = first + j;
          if (k >= 0 && k < frames) acc += taps[j] * in[k * channels + c];
        }
        dst[c] = acc;
      }
    }
    i += whole;
    phase += part;
    if (phase >= up) {
      phase -= up;
      ++i;
    }
  }
  return out;
}

}  // namespace media
