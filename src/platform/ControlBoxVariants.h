#pragma once
// The frame-removing variants for the two window systems one binary serves on Linux and the
// BSDs; ControlBox_unix.cpp picks one by the platform plugin Qt loaded.

class QWindow;

namespace platform {

namespace x11 {
void removeControlBox(QWindow* window);
}

namespace wayland {
void removeControlBox(QWindow* window);
}

}  // namespace platform
