#pragma once
// What the save loop records: recording n is one steady level, so that a file read back
// tells which recording it holds.

#include <cmath>
#include <cstdint>

inline constexpr int saveRate = 22050;
inline constexpr int saveFrames = saveRate / 2;
inline constexpr int saveLevels = 1000;

// Levels 2/32767 apart on the 16-bit scale: rounding in the file cannot confuse two of them.
inline float levelOf(long n) { return float((n % saveLevels) + 1) * 30.0f / 32767.0f; }

// The recording a 16-bit sample holds, or -1 when it is no level of ours.
inline long recordingOf(std::int16_t sample) {
  const long step = std::lround(sample / 30.0) - 1;
  return step >= 0 && step < saveLevels && std::abs(sample - (step + 1) * 30) <= 1 ? step : -1;
}
