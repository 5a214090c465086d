/*
 * Calls the hook if one is set, otherwise ends the process with status 0.
 */
#include "platform/Process.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::function<void()>& hook() {
  static std::function<void()> h;
  return h;
}
}  // namespace

void setEndProcessHook(std::function<void()> h) { hook() = std::move(h); }

void endProcessNow() {
  if (hook()) {
    hook()();
    return;
  }
  // _Exit runs no atexit handlers and may leave stdio buffers unwritten.
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace platform
