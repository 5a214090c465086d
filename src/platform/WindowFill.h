#pragma once
// What a window shows between its mapping and its first drawing. A native window made by Qt
// has no background of its own on X11: until our first frame reaches the server it shows
// whatever was on the screen there, on an empty X screen plain black.

class QColor;
class QWindow;

namespace platform {

// The window server fills the window with `colour` the moment it is mapped, before any
// drawing of ours. Call once the native window exists and before it is shown; where the
// window system draws nothing itself, nothing happens.
void fillWhenMapped(QWindow* window, const QColor& colour);

}  // namespace platform
