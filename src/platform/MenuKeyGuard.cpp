/*
 * One application-wide event filter swallows context-menu requests that come from the keyboard
 * while the flag is on; those from the mouse pass.
 */
#include "platform/MenuKeyGuard.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPointer>

namespace platform {

namespace {

bool holding = false;

class NoKeyboardContextMenu : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    return holding && e->type() == QEvent::ContextMenu &&
           static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard;
  }
};

}  // namespace

void holdMenuKey(bool on) {
  holding = on;
  static QPointer<NoKeyboardContextMenu> filter;
  // Without an application only the flag is kept; a later call installs the filter, once.
  if (filter || !qGuiApp) return;
  filter = new NoKeyboardContextMenu;
  filter->setParent(qGuiApp);
  qGuiApp->installEventFilter(filter);
}

}  // namespace platform
