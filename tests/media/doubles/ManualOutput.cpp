/*
 * Renders only on request: pull() has the mixer from start() fill a zeroed stereo buffer.
 */
#include "media/doubles/ManualOutput.h"

#include <algorithm>

#include "media/Mixer.h"

namespace media {

std::vector<float> ManualOutput::pull(int frames) {
  std::vector<float> out(std::size_t(std::max(frames, 0)) * 2, 0.0f);
  if (mixer_ && frames > 0) mixer_->render(out.data(), frames);
  return out;
}

}  // namespace media
