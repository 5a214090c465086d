// X11: the key lock is an active keyboard grab with owner events, so that every key comes
// to us (the desktop's task-switching keys included) and still reaches the window of ours
// that has the focus. The X server ends the grab with our connection, so it is released
// however the process ends. On another window system (offscreen, say) the lock is the flag
// alone.
//
// A grab needs a viewable window, and it is lost when that window is unmapped and whenever
// a Qt popup menu opens (Qt grabs for the popup and ungrabs as it closes). So while the lock
// is set we take the grab again: when a window of ours is exposed and none is held, and
// after a popup or the grab's own window goes away.
//
// Taking a grab makes the X server send focus events (mode NotifyGrab/NotifyUngrab) as if
// the focus had moved to the grab window. Qt would take them for real focus changes, and
// taking the grab again on each of them feeds thousands of focus changes a second. Those
// events say nothing about where the keys go (owner events deliver them to the window the
// window manager focused), so we keep them from Qt.
#include "platform/KeyLock.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace platform {

namespace {

bool lockSet = false;

xcb_connection_t* connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

bool isPopup(const QWindow* w) { return w->type() == Qt::Popup || w->type() == Qt::ToolTip; }

// A window that can hold the grab: ours, on the screen, and not a popup.
bool canHold(QWindow* w) {
  return w && w->handle() && w->isVisible() && w->isExposed() && !isPopup(w) &&
         (w->type() == Qt::Window || w->type() == Qt::Dialog);
}

// Keeps the focus events that grabs make from Qt.
class GrabFocusFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (!lockSet || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto kind = event->response_type & 0x7F;
    if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT) return false;
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
    return focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB;
  }
};

class Grab : public QObject {
 public:
  explicit Grab(QObject* parent) : QObject(parent) {
    qGuiApp->installNativeEventFilter(&focusFilter_);
    qGuiApp->installEventFilter(this);
  }
  ~Grab() override {
    if (qGuiApp) qGuiApp->removeNativeEventFilter(&focusFilter_);
  }

  // Takes the grab on the focus window, else on `preferred`, else on any window of ours
  // that can hold it; with none on the screen yet, the next expose takes it.
  void take(QWindow* preferred) {
    xcb_connection_t* c = connection();
    if (!lockSet || !c) return;
    QWindow* target = nullptr;
    for (QWindow* w : {QGuiApplication::focusWindow(), preferred})
      if (!target && canHold(w)) target = w;
    if (!target) {
      for (QWindow* w : QGuiApplication::topLevelWindows())
        if (!target && canHold(w)) target = w;
    }
    if (!target) return;
    const auto id = xcb_window_t(target->winId());
    if (id == held_) return;
    const auto cookie = xcb_grab_keyboard(c, 1, id, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC);
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(c, cookie, nullptr);
    held_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS ? id : 0;
    std::free(reply);
  }

  void release() {
    if (xcb_connection_t* c = connection()) {
      xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
      xcb_flush(c);
    }
    held_ = 0;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!lockSet || !o->isWindowType()) return false;
    auto* w = static_cast<QWindow*>(o);
    switch (e->type()) {
      case QEvent::Expose:
        if (w->isExposed() && !held_) take(w);
        if (!w->isExposed()) lost(w);
        break;
      case QEvent::Show:
        if (isPopup(w)) held_ = 0;  // the popup's own grab replaces ours
        break;
      case QEvent::Hide:
        if (isPopup(w)) held_ = 0;
        lost(w);
        break;
      case QEvent::PlatformSurface:
        lost(w);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Our grab ends with its window, and Qt ends any grab as a popup closes: take it again
  // once the window system has been told.
  void lost(QWindow* w) {
    if (w->handle() && xcb_window_t(w->winId()) == held_) held_ = 0;
    if (!held_) QTimer::singleShot(0, this, [this] { take(nullptr); });
  }

  xcb_window_t held_ = 0;  // the window our grab is on; 0: none held
  GrabFocusFilter focusFilter_;
};

Grab* grab() {
  static QPointer<Grab> instance;
  if (!instance && qGuiApp && connection()) instance = new Grab(qGuiApp);
  return instance;
}

}  // namespace

void setKeyLock(bool on, QWidget* window) {
  lockSet = on;
  Grab* g = grab();
  if (!g) return;
  if (on)
    g->take(window ? window->windowHandle() : nullptr);
  else
    g->release();
}

bool keyLockSet() { return lockSet; }

}  // namespace platform
