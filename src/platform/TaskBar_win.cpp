// Windows: a tool window gets no task-bar button (and no place in the Alt+Tab list). The
// style is set on the native window before it is shown; Qt sets the styles afresh when the
// window flags change, which is why it is asked for at every showing.
#include "platform/TaskBar.h"

#include <QWindow>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

void keepOffTaskBar(QWindow* window) {
  if (!window || !window->handle()) return;
  const auto native = reinterpret_cast<HWND>(window->winId());
  const LONG_PTR style = GetWindowLongPtrW(native, GWL_EXSTYLE);
  const LONG_PTR wanted = (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW);
  if (wanted == style) return;
  SetWindowLongPtrW(native, GWL_EXSTYLE, wanted);
  // The frame is drawn anew with the tool window's style.
  SetWindowPos(native, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace platform
