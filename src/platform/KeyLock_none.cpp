// Platforms without a key lock keep the flag only.
#include "platform/KeyLock.h"

namespace platform {

namespace {
bool lockSet = false;
}

void setKeyLock(bool on, QWidget*) { lockSet = on; }
bool keyLockSet() { return lockSet; }

}  // namespace platform
