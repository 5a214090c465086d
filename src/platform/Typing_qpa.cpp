#include "platform/Typing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QKeyEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace platform {

void prepareTyping() {
  const QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  QPlatformInputContext* context = integration ? integration->inputContext() : nullptr;
  // Another input method would take the key for one the person typed.
  if (!context || QByteArray(context->metaObject()->className()) != "QComposeInputContext") return;
  // A press of no key: it reads the table and composes nothing.
  const QKeyEvent nothing(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, 0, 0, 0);
  context->filterEvent(&nothing);
  context->reset();
}

}  // namespace platform
