// Platforms without a key lock keep the flag only.
#include "platform/KeyLock.h"
#include "platform/MenuKeyGuard.h"

namespace platform {

namespace {
bool lockSet = false;
}

void setKeyLock(bool on, QWidget*) {
  lockSet = on;
  holdMenuKey(on);
}
bool keyLockSet() { return lockSet; }

}  // namespace platform
