#pragma once
// The window keeper's variants for the two window systems one binary serves on Linux and the
// BSDs; WindowKeeper_unix.cpp picks one by the platform plugin Qt loaded.

class QWindow;

namespace platform {

namespace x11 {
void keepWindow(QWindow* window);
void releaseWindow(QWindow* window);
}  // namespace x11

namespace wayland {
void keepWindow(QWindow* window);
void releaseWindow(QWindow* window);
}  // namespace wayland

}  // namespace platform
