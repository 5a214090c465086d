// Windows: the key lock is the system's "a screen saver is running" flag, which keeps the
// task-switching keys from working. The flag outlives the process, so a process that ends
// while it is set clears it on the way out (the desktop would otherwise stay locked).
#include "platform/KeyLock.h"

#include <windows.h>

#include <cstdlib>

namespace platform {

namespace {

bool lockSet = false;

void tellSystem(bool on) {
  // The result is not looked at: where the flag cannot be set there is nothing to do.
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, on ? TRUE : FALSE, nullptr, 0);
}

}  // namespace

void setKeyLock(bool on, QWidget*) {
  static const bool clearedAtExit = [] {
    std::atexit([] {
      if (lockSet) tellSystem(false);
    });
    return true;
  }();
  (void)clearedAtExit;
  lockSet = on;
  tellSystem(on);
}

bool keyLockSet() { return lockSet; }

}  // namespace platform
