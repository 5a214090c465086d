// X11: the window's background pixel, which the server paints on mapping and on every
// exposure before the client redraws.
#include "platform/WindowFill.h"
#include "platform/Xcb_x11.h"

#include <QColor>
#include <QWindow>

#include <cstdint>

namespace platform {

void fillWhenMapped(QWindow* window, const QColor& colour) {
  xcb_connection_t* c = x11::connection();
  if (!c || !window || !window->handle()) return;
  // Qt's windows use the screen's TrueColor visual: red, green and blue as 8-bit fields.
  const std::uint32_t pixel = colour.rgb() & 0x00FFFFFFu;
  xcb_change_window_attributes(c, xcb_window_t(window->winId()), XCB_CW_BACK_PIXEL, &pixel);
}

}  // namespace platform
