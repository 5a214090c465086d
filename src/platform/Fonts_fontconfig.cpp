#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace platform {

// fontconfig builds its configuration once per process and installs it atomically: the UI
// thread finds it ready, or (if it comes first) builds its own, as it would have anyway.
void warmUpFonts() {
  std::thread([] { FcInit(); }).detach();
}

}  // namespace platform
