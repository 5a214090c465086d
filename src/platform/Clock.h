#pragma once
// A clock that only runs forward, for waits measured in seconds. The time of day is no use
// for them: it starts again at midnight and jumps when the system time is set.

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start; never smaller than an earlier reading.
std::int64_t steadyMs();

// Tests replace the clock with a function of theirs; nullptr restores it.
void setClockHook(std::function<std::int64_t()> hook);

}  // namespace platform
