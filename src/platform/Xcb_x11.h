#pragma once
// What the X11 variants share: our connection to the X server, atoms, and the window states
// (_NET_WM_STATE) we ask the window manager for.

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

class QWindow;

namespace platform::x11 {

// Qt's connection to the X server; nullptr where Qt runs on another platform (offscreen).
xcb_connection_t* connection();
// The atom named `name`; XCB_ATOM_NONE when the server cannot make it.
xcb_atom_t atom(xcb_connection_t* c, const char* name);
xcb_window_t rootWindow(xcb_connection_t* c);
// Sends a client message about `window` to the root window, where the window manager (or
// the compositor) listens: the way to ask for something for a mapped window.
void tellRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
              const std::array<std::uint32_t, 5>& data);
// Whether the window's _NET_WM_STATE names `wanted`.
bool hasState(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wanted);

// When a shown window asks again for a state it holds: every time, where a window manager
// may clear it just after the window is shown; only where it is missing, where asking again
// would make the window manager lay the window out once more.
enum class AskAgain { always, whenMissing };

// Puts the window state named `stateName` on `window` before it is mapped (Qt keeps the
// states it finds there when it adds its own at mapping) and asks for it once more when the
// window is on the screen: a window manager may clear the states of a hidden window when it
// is shown again. Does nothing off X11 or for a window without a native window yet.
void holdWindowState(QWindow* window, const char* stateName, AskAgain again);

}  // namespace platform::x11
