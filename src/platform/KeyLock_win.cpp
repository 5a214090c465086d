// Windows: the key lock is the system's "a screen saver is running" flag, which is what
// Windows of the 95 family read to keep the task-switching keys from working. Today's
// Windows ignores the flag, so while the lock is set a low-level keyboard hook holds back
// those keys (KeyFilter.h says which).
//
// The flag outlives the process, so a process that ends while the lock is set clears it on
// the way out: at its normal end and, where the system lets us, as it crashes. The hook goes
// with the process anyway; it is removed first so that no key waits on a dying thread.
#include "platform/KeyLock.h"

#include "platform/KeyHook_win.h"
#include "platform/MenuKeyGuard.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr unsigned crashStopWaitMs = 200;

bool lockSet = false;
LPTOP_LEVEL_EXCEPTION_FILTER earlierCrashHandler = nullptr;

void tellSystem(bool on) {
  // The result is not looked at: where the flag cannot be set there is nothing to do.
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, on ? TRUE : FALSE, nullptr, 0);
}

LONG WINAPI clearOnCrash(EXCEPTION_POINTERS* crash) {
  if (lockSet) {
    stopKeyHook(crashStopWaitMs);
    tellSystem(false);
    lockSet = false;
  }
  return earlierCrashHandler ? earlierCrashHandler(crash) : EXCEPTION_CONTINUE_SEARCH;
}

void clearAtExit() {
  if (!lockSet) return;
  stopKeyHook();
  tellSystem(false);
  lockSet = false;
}

}  // namespace

void setKeyLock(bool on, QWidget*) {
  static const bool guarded = [] {
    std::atexit(clearAtExit);
    earlierCrashHandler = SetUnhandledExceptionFilter(clearOnCrash);
    return true;
  }();
  (void)guarded;
  lockSet = on;
  holdMenuKey(on);
  tellSystem(on);
  if (on)
    startKeyHook();
  else
    stopKeyHook();
}

bool keyLockSet() { return lockSet; }

}  // namespace platform
