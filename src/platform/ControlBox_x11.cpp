// X11: the frame is described to the window manager by the window's _MOTIF_WM_HINTS: a title
// and a border, and moving as the only function (no close, no minimise, no maximise).
#include "platform/ControlBox.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint32_t hintFunctions = 1u << 0;
constexpr std::uint32_t hintDecorations = 1u << 1;
constexpr std::uint32_t functionMove = 1u << 2;
constexpr std::uint32_t decorBorder = 1u << 1;
constexpr std::uint32_t decorTitle = 1u << 3;

}  // namespace

void removeControlBox(QWindow* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;  // none on the offscreen platform
  if (!c || !window || !window->handle()) return;
  static const char name[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t hints = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  if (hints == XCB_ATOM_NONE) return;
  // flags, functions, decorations, input mode, status
  const std::array<std::uint32_t, 5> value{hintFunctions | hintDecorations, functionMove,
                                          decorBorder | decorTitle, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), hints, hints, 32,
                      std::uint32_t(value.size()), value.data());
  xcb_flush(c);
}

}  // namespace platform
