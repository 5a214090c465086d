#pragma once
// The key lock: while it is set, the system's task-switching keys do not take the child
// away from the program. Set at start-up, cleared only by the goodbye exit; the operating
// system drops it when the process ends in any way.

class QWidget;

namespace platform {

// `window` is a shown window of ours to hold the lock with (where the platform needs one).
void setKeyLock(bool on, QWidget* window = nullptr);
bool keyLockSet();

}  // namespace platform
