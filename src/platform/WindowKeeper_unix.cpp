// Keeping windows where one binary serves two window systems: Qt's platform plugin tells
// which one this session is; on any other (the tests' offscreen one) nothing happens.
#include "platform/WindowKeeper.h"
#include "platform/WindowKeeperVariants.h"

#include <QGuiApplication>

namespace platform {

void keepWindow(QWindow* window) {
  const QString session = QGuiApplication::platformName();
  if (session == QLatin1String("xcb"))
    x11::keepWindow(window);
  else if (session.startsWith(QLatin1String("wayland")))
    wayland::keepWindow(window);
}

void releaseWindow(QWindow* window) {
  const QString session = QGuiApplication::platformName();
  if (session == QLatin1String("xcb"))
    x11::releaseWindow(window);
  else if (session.startsWith(QLatin1String("wayland")))
    wayland::releaseWindow(window);
}

}  // namespace platform
