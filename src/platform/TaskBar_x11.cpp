// X11: the window's _NET_WM_STATE names _NET_WM_STATE_SKIP_TASKBAR before it is mapped, and
// the window manager reads it as it takes the window. A window manager also clears the
// states of a window that is hidden, and may do so only after the window is shown again; so
// once the window is on the screen the state is asked for once more, whatever it reads then.
#include "platform/TaskBar.h"
#include "platform/Xcb_x11.h"

namespace platform {

void keepOffTaskBar(QWindow* window) {
  x11::holdWindowState(window, "_NET_WM_STATE_SKIP_TASKBAR", x11::AskAgain::always);
}

}  // namespace platform
