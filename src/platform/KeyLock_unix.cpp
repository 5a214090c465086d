// The key lock where one binary serves two window systems: a keyboard grab under X11
// (Xwayland included), the compositor's shortcuts inhibitor under Wayland. Qt's platform
// plugin tells which one this session is. Where neither holds, the program still runs and
// the log says once why.
#include "platform/KeyLock.h"
#include "platform/KeyLockVariants.h"
#include "platform/MenuKeyGuard.h"

#include <QGuiApplication>
#include <QLoggingCategory>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcPlatform, "tikko.platform", QtWarningMsg)

bool lockSet = false;

void sayOnce(const char* why) {
  static bool said = false;
  if (said) return;
  said = true;
  qCWarning(lcPlatform, "key lock: %s", why);
}

}  // namespace

void setKeyLock(bool on, QWidget* window) {
  lockSet = on;
  holdMenuKey(on);
  const QString session = QGuiApplication::platformName();
  if (session == QLatin1String("xcb")) {
    if (!x11::setKeyLock(on, window) && on)
      sayOnce("the X server cannot be reached; the desktop's own keys still work");
    else if (on && x11::underXwayland())
      sayOnce("under Xwayland the compositor decides whether the keyboard grab holds its keys "
              "(GNOME: only with its xwayland-allow-grabs setting on)");
  } else if (session.startsWith(QLatin1String("wayland"))) {
    const char* whyNot = nullptr;
    if (!wayland::setKeyLock(on, &whyNot) && on)
      sayOnce(qPrintable(QString::fromLatin1(whyNot) + QStringLiteral("; the desktop's own keys still work")));
  } else if (on && session != QLatin1String("offscreen") && session != QLatin1String("minimal")) {
    // The test platforms have no desktop keys to hold.
    sayOnce("this window system offers no way to hold the keyboard; the desktop's own keys still work");
  }
}

bool keyLockSet() { return lockSet; }

}  // namespace platform
