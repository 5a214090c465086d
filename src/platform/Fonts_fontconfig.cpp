#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace platform {

namespace {
// Started and joined on the UI thread; a way out that skipped endFontWarmUp() still waits.
struct WarmUp {
  std::thread thread;
  ~WarmUp() { if (thread.joinable()) thread.join(); }
} warmUp;
}  // namespace

// fontconfig builds its configuration once per process and installs it atomically: the UI
// thread finds it ready, or (if it comes first) builds its own, as it would have anyway.
void warmUpFonts() {
  if (warmUp.thread.joinable()) return;
  warmUp.thread = std::thread([] { FcInit(); });
}

void endFontWarmUp() {
  if (warmUp.thread.joinable()) warmUp.thread.join();
}

}  // namespace platform
