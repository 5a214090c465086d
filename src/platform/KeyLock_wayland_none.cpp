// Built without Wayland's client library and protocols: under Wayland the lock cannot hold.
#include "platform/KeyLockVariants.h"

namespace platform::wayland {

bool setKeyLock(bool, const char** whyNot) {
  *whyNot = "this build has no Wayland support";
  return false;
}

}  // namespace platform::wayland
