#pragma once
// Ending the process at once, without running any window's unload step.

#include <functional>

namespace platform {

void endProcessNow();

// Tests replace the end with a function of theirs; nullptr restores it.
void setEndProcessHook(std::function<void()> hook);

}  // namespace platform
