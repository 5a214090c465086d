// Placeholder: the real matcher comes with the audio engine.
#include "support/Heard.h"

#include <cmath>

Match findSound(const std::vector<float>&, int, const QString&) { return {}; }
int countSound(const std::vector<float>&, int, const QString&, int) { return 0; }
float peak(const std::vector<float>& mix) {
  float p = 0;
  for (float s : mix) p = std::max(p, std::fabs(s));
  return p;
}
