// X11: the window names _NET_WM_STATE_FULLSCREEN before it is mapped, and the window
// manager then gives it the whole monitor without a frame (openbox ignores the Motif hints
// for the close and minimise buttons, so a frame of any kind would keep them). Once the
// window is on the screen the state is asked for again where the window manager dropped it.
// The Motif hints ask for no decorations either, for a window manager without full screen.
#include "platform/ControlBoxVariants.h"
#include "platform/Xcb_x11.h"

#include <QWindow>
#include <array>
#include <cstdint>

namespace platform::x11 {

namespace {
constexpr std::uint32_t hintFunctions = 1u << 0;
constexpr std::uint32_t hintDecorations = 1u << 1;
constexpr std::uint32_t functionMove = 1u << 2;
constexpr std::uint32_t decorNone = 0;
}  // namespace

void removeControlBox(QWindow* window) {
  xcb_connection_t* c = connection();
  if (!c || !window || !window->handle()) return;
  static const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
  if (motif != XCB_ATOM_NONE) {
    // flags, functions, decorations, input mode, status
    const std::array<std::uint32_t, 5> value{hintFunctions | hintDecorations, functionMove,
                                            decorNone, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), motif, motif, 32,
                        std::uint32_t(value.size()), value.data());
  }
  holdWindowState(window, "_NET_WM_STATE_FULLSCREEN", AskAgain::whenMissing);
}

}  // namespace platform::x11
