#pragma once
// Windows: the low-level keyboard hook that holds back the keys filterKey names. It runs on
// a thread of its own that does nothing but wait for keys, so a key is answered at once even
// while the user-interface thread is busy: Windows lets a key through when a hook answers
// late, and quietly drops a hook that keeps doing so.
//
// The system removes the hook when the process ends in any way.

namespace platform {

// Puts the hook in place; true when it is (also when it already was).
bool startKeyHook();
// Removes the hook, waiting at most `waitMs` for its thread to go; nothing when none is in
// place. Safe to call on the way out of a crash.
void stopKeyHook(unsigned waitMs = 1000);
bool keyHookRunning();

}  // namespace platform
