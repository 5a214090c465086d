#pragma once
// The key lock's variants for the two window systems one binary serves on Linux and the
// BSDs; KeyLock_unix.cpp picks one by the platform plugin Qt loaded.

class QWidget;

namespace platform {

namespace x11 {
// A keyboard grab. False when the X server cannot be reached.
bool setKeyLock(bool on, QWidget* window);
// The X server is Xwayland, where the compositor decides whether a grab takes its shortcuts.
bool underXwayland();
}  // namespace x11

namespace wayland {
// The compositor's keyboard-shortcuts inhibitor on each of our windows while it has the
// focus. False, with the reason in `whyNot`, when the compositor offers none.
bool setKeyLock(bool on, const char** whyNot);
}  // namespace wayland

}  // namespace platform
