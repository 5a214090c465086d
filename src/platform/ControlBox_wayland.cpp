// Wayland: the window asks the compositor for the full-screen state (xdg-shell), in which
// it covers its output and the compositor draws no title bar or buttons. Where the compositor
// leaves the frame to the client (mutter, weston), Qt draws a title bar of its own until the
// full-screen state arrives, and the window's size is taken with that frame's share cut off:
// the window has no frame at all, so that its size is the output's from the first showing on.
#include "platform/ControlBoxVariants.h"

#include <QWindow>

namespace platform::wayland {

void removeControlBox(QWindow* window) {
  if (!window) return;
  window->setFlag(Qt::FramelessWindowHint);
  window->setWindowStates(window->windowStates() | Qt::WindowFullScreen);
}

}  // namespace platform::wayland
