// Wayland: the window asks the compositor for the full-screen state (xdg-shell), in which
// it covers its output and neither the compositor nor Qt draws a title bar or buttons.
#include "platform/ControlBoxVariants.h"

#include <QWindow>

namespace platform::wayland {

void removeControlBox(QWindow* window) {
  if (window) window->setWindowStates(window->windowStates() | Qt::WindowFullScreen);
}

}  // namespace platform::wayland
