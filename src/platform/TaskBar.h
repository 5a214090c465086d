#pragma once
// Keeping a window off the desktop's task bar, so that the child finds no button there that
// leads out of the program. Where the desktop offers no way to ask, nothing happens.

class QWindow;

namespace platform {

// Call before the window is mapped (QWidget's Show event comes just before): the request
// holds for this showing of the window.
void keepOffTaskBar(QWindow* window);

}  // namespace platform
