/*
 * Gives the time from the replacement function while one is set, otherwise from the steady clock.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform {

namespace {
// Built at first use, so even a call during static initialisation finds it ready.
std::function<std::int64_t()>& hook() {
  static std::function<std::int64_t()> h;
  return h;
}
}  // namespace

void setClockHook(std::function<std::int64_t()> h) { hook() = std::move(h); }

std::int64_t steadyMs() {
  if (hook()) return hook()();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
