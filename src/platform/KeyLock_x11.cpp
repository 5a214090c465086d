// X11: the key lock is an active keyboard grab with owner events, so that every key comes
// to us (the desktop's task-switching keys included) and still reaches the window of ours
// that has the focus. The X server ends the grab with our connection, so it is released
// however the process ends.
//
// The pointer is held the same way, taken and let go with the keyboard: window managers bind
// modifier + button and modifier + wheel (switch workspace, move a window) with passive
// grabs, which an active grab of ours pre-empts, and while we hold the pointer no other
// client sees it enter its windows, so an auto-hiding panel or a hot corner stays put. With
// owner events, every click on a window of ours (menus, message boxes, the chalk's strokes)
// arrives as without the grab; anything else's clicks are dropped (the grab selects none).
//
// The grown-up's volume program, which the board starts, must get its keys while it is the
// active window: the grab would send them all to us. So while the window manager names a
// window of a program we started as the active one (_NET_ACTIVE_WINDOW on the root window),
// the grab is let go, and it is taken again the moment a window of ours is active.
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
#include "platform/KeyLockVariants.h"
#include "platform/Programs.h"
#include "platform/Xcb_x11.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace platform::x11 {

namespace {

bool lockSet = false;
constexpr int yieldPollMs = 250;
constexpr int retryMs = 100;

bool isPopup(const QWindow* w) { return w->type() == Qt::Popup || w->type() == Qt::ToolTip; }

// A window that can hold the grab: ours, on the screen, and not a popup.
bool canHold(QWindow* w) {
  return w && w->handle() && w->isVisible() && w->isExposed() && !isPopup(w) &&
         (w->type() == Qt::Window || w->type() == Qt::Dialog);
}

// The first 32-bit value of a window's property, or 0.
std::uint32_t cardinal(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1), nullptr);
  std::uint32_t value = 0;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
    value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return value;
}

// Under Xwayland, GNOME's compositor lets an X grab take its own shortcuts only for a window
// that says first that it may grab: a message to the root window naming it (and only while
// the user's "xwayland-allow-grabs" setting is on). Other window managers ignore the message.
void allowXwaylandGrab(xcb_connection_t* c, xcb_window_t id) {
  static const xcb_atom_t mayGrab = atom(c, "_XWAYLAND_MAY_GRAB_KEYBOARD");
  if (mayGrab == XCB_ATOM_NONE) return;
  tellRoot(c, id, mayGrab, {1, XCB_CURRENT_TIME, 0, 0, 0});
}

// Keeps the focus events that grabs make from Qt, and tells when the window manager names
// another active window.
class GrabFocusFilter : public QAbstractNativeEventFilter {
 public:
  xcb_atom_t activeWindowAtom = XCB_ATOM_NONE;
  std::function<void()> activeWindowChanged;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (!lockSet || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto kind = event->response_type & 0x7F;
    if (kind == XCB_PROPERTY_NOTIFY) {
      const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (change->atom == activeWindowAtom && activeWindowChanged) activeWindowChanged();
      return false;
    }
    if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT) return false;
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
    return focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB;
  }
};

class Grab : public QObject {
 public:
  explicit Grab(QObject* parent) : QObject(parent) {
    xcb_connection_t* c = connection();
    activeWindow_ = atom(c, "_NET_ACTIVE_WINDOW");
    pid_ = atom(c, "_NET_WM_PID");
    focusFilter_.activeWindowAtom = activeWindow_;
    focusFilter_.activeWindowChanged = [this] { followActiveWindow(); };
    // Hear the root window's property changes, adding to what Qt asked for there.
    const xcb_window_t root = rootWindow(c);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr);
    const std::uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    qGuiApp->installNativeEventFilter(&focusFilter_);
    qGuiApp->installEventFilter(this);
    retry_.setSingleShot(true);
    retry_.setInterval(retryMs);
    connect(&retry_, &QTimer::timeout, this, [this] { take(nullptr); });
  }
  ~Grab() override {
    if (qGuiApp) qGuiApp->removeNativeEventFilter(&focusFilter_);
  }

  // Takes the grab on the focus window, else on `preferred`, else on any window of ours
  // that can hold it; with none on the screen yet, the next expose takes it.
  void take(QWindow* preferred) {
    xcb_connection_t* c = connection();
    if (!lockSet || !c || yielded_) return;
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
    allowXwaylandGrab(c, id);
    const auto keyboard = xcb_grab_keyboard(c, 1, id, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC);
    const auto pointer = xcb_grab_pointer(c, 1, id, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                          XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_grab_keyboard_reply_t* keyboardReply = xcb_grab_keyboard_reply(c, keyboard, nullptr);
    xcb_grab_pointer_reply_t* pointerReply = xcb_grab_pointer_reply(c, pointer, nullptr);
    const bool keyboardHeld = keyboardReply && keyboardReply->status == XCB_GRAB_STATUS_SUCCESS;
    const bool pointerHeld = pointerReply && pointerReply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(keyboardReply);
    std::free(pointerReply);
    // Both or none: a window manager in the middle of its own grab (a key binding, a drag on
    // a panel) refuses ours for a moment; try again shortly.
    if (keyboardHeld != pointerHeld) ungrab();
    held_ = keyboardHeld && pointerHeld ? id : 0;
    heldWindow_ = held_ ? target : nullptr;
    if (!held_ && !retry_.isActive()) retry_.start();
  }

  void release() {
    yielded_ = false;
    ungrab();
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
  void ungrab() {
    if (xcb_connection_t* c = connection()) {
      xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
      xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
      xcb_flush(c);
    }
    held_ = 0;
  }

  // The volume program we started is active: it gets its keys. One of ours is active: the
  // grab comes back. Anybody else's window gets no keys of the child's.
  void followActiveWindow() {
    xcb_connection_t* c = connection();
    if (!c) return;
    const xcb_window_t active = cardinal(c, rootWindow(c), activeWindow_, XCB_ATOM_WINDOW);
    const std::uint32_t pid = active ? cardinal(c, active, pid_, XCB_ATOM_CARDINAL) : 0;
    if (pid != 0 && isStartedProgram(std::int64_t(pid))) {
      if (!yielded_) yieldedFrom_ = heldWindow_;
      yielded_ = true;
      ungrab();
      // A window manager need not say when the program's window goes: look again.
      QTimer::singleShot(yieldPollMs, this, [this] {
        if (yielded_) followActiveWindow();
      });
      return;
    }
    if (!yielded_) return;
    yielded_ = false;
    bool ours = false;
    for (QWindow* w : QGuiApplication::topLevelWindows())
      ours |= w->handle() && xcb_window_t(w->winId()) == active;
    // The program went and the window manager gave the focus to nobody (openbox gives it
    // back only to windows on the task bar, which ours are not): the window that had the
    // keys before takes them again.
    if (!ours && canHold(yieldedFrom_)) {
      yieldedFrom_->raise();
      yieldedFrom_->requestActivate();
    }
    take(yieldedFrom_);
  }

  // Our grab ends with its window, and Qt ends any grab as a popup closes: take it again
  // once the window system has been told.
  void lost(QWindow* w) {
    if (w->handle() && xcb_window_t(w->winId()) == held_) held_ = 0;
    if (!held_) QTimer::singleShot(0, this, [this] { take(nullptr); });
  }

  xcb_window_t held_ = 0;  // the window our grab is on; 0: none held
  QPointer<QWindow> heldWindow_;
  bool yielded_ = false;   // let go while a program we started is the active window
  QPointer<QWindow> yieldedFrom_;  // the window that held the grab before
  xcb_atom_t activeWindow_ = XCB_ATOM_NONE;
  xcb_atom_t pid_ = XCB_ATOM_NONE;
  GrabFocusFilter focusFilter_;
  QTimer retry_;  // takes the grabs again after the X server refused them
};

Grab* grab() {
  static QPointer<Grab> instance;
  if (!instance && qGuiApp && connection()) instance = new Grab(qGuiApp);
  return instance;
}

}  // namespace

// Xwayland names its RandR outputs XWAYLAND0, XWAYLAND1, ... (it offers no X extension of
// its own to ask for), and Qt names each screen after its output.
bool underXwayland() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(),
                     [](const QScreen* s) { return s->name().startsWith(QLatin1String("XWAYLAND")); });
}

bool setKeyLock(bool on, QWidget* window) {
  lockSet = on;
  Grab* g = grab();
  if (!g) return false;
  if (on)
    g->take(window ? window->windowHandle() : nullptr);
  else
    g->release();
  return true;
}

}  // namespace platform::x11
