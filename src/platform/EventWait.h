#pragma once
// Waiting a bounded time for something to happen while the program goes on handling its
// events (other handlers may run inside the wait).

#include <functional>

namespace platform {

// Returns as soon as `done` holds (checked every few milliseconds) or after `ms`; true when
// it held.
bool waitHandlingEvents(const std::function<bool()>& done, int ms);

}  // namespace platform
