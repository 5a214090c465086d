#pragma once
// Waiting a bounded time for something to happen while the program goes on handling its
// events (other handlers may run inside the wait).

#include <cstdint>
#include <functional>

namespace platform {

// Returns as soon as `done` holds (checked every few milliseconds) or after `ms`; true when
// it held.
bool waitHandlingEvents(const std::function<bool()>& done, int ms);

// Handles the program's events until the clock (platform/Clock.h) reads `ms` after its first
// reading, for a wait whose length is the point, not what happens meanwhile. The clock only
// runs forward, so midnight or a changed system time neither cuts the wait short nor
// stretches it; each turn of the loop reads it once.
void waitHandlingEventsFor(std::int64_t ms);

}  // namespace platform
