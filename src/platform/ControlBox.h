#pragma once
// Taking the window manager's frame off a window: the window covers its whole screen with no
// title bar, no border and no close, minimise or maximise button, so a child finds nothing
// on the screen's edge to close, shade, lower or minimise it with. Where the desktop offers
// no way to ask, nothing happens.

class QWindow;

namespace platform {

// Call when the window is about to be mapped (QWidget's Show event).
void removeControlBox(QWindow* window);

}  // namespace platform
