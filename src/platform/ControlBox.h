#pragma once
// Taking the control box off a window's frame: no close, minimise or maximise button, and
// the window manager offers no way to close it, so a child cannot leave by the frame. The
// window keeps its title and border. Where the desktop offers no way to ask, nothing happens.

class QWindow;

namespace platform {

// Call when the window is about to be mapped (QWidget's Show event).
void removeControlBox(QWindow* window);

}  // namespace platform
