// Removing the frame where one binary serves two window systems: Qt's platform plugin tells
// which one this session is; on any other (the tests' offscreen one) nothing happens.
#include "platform/ControlBox.h"
#include "platform/ControlBoxVariants.h"

#include <QGuiApplication>

namespace platform {

void removeControlBox(QWindow* window) {
  const QString session = QGuiApplication::platformName();
  if (session == QLatin1String("xcb"))
    x11::removeControlBox(window);
  else if (session.startsWith(QLatin1String("wayland")))
    wayland::removeControlBox(window);
}

}  // namespace platform
