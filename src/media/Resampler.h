#pragma once
// Sample-rate conversion of a whole sound, done once when a wave file is opened: a
// windowed-sinc (Kaiser) polyphase filter, exact for rational ratios such as 22050 -> 48000.

#include <cstdint>
#include <vector>

namespace media {

// `in` is interleaved with `channels` channels; the result has the same channels.
std::vector<float> resample(const float* in, std::int64_t frames, int channels, int inRate,
                            int outRate);

}  // namespace media
