// Wayland: the key lock is the compositor's keyboard-shortcuts inhibitor
// (zwp_keyboard_shortcuts_inhibit_manager_v1), asked for on each window of ours while it has
// the keyboard focus: the compositor then hands every key, its own shortcuts included, to
// that window. sway, GNOME's mutter and KWin offer it; GNOME asks the user once whether to
// allow it. The compositor drops it when our connection ends, however the process ends.
//
// We talk to the compositor on Qt's own connection, with an event queue of our own, so that
// nothing of ours runs inside Qt's event handling and Qt's never inside ours.
#include "platform/KeyLockVariants.h"

#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <cstring>
#include <map>
#include <set>
#include <qpa/qplatformnativeinterface.h>

namespace platform::wayland {

namespace {

bool lockSet = false;

QPlatformNativeInterface* native() { return qGuiApp ? qGuiApp->platformNativeInterface() : nullptr; }

class Inhibitor : public QObject {
 public:
  // Null when the compositor offers no inhibitor.
  static Inhibitor* make(const char** whyNot) {
    QPlatformNativeInterface* n = native();
    auto* display = n ? static_cast<wl_display*>(n->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display) {
      *whyNot = "the Wayland connection cannot be reached";
      return nullptr;
    }
    auto* self = new Inhibitor(display);
    if (!self->manager_) {
      *whyNot = "the compositor offers no keyboard-shortcuts inhibitor";
      delete self;
      return nullptr;
    }
    return self;
  }

  ~Inhibitor() override {
    dropAll();
    if (manager_) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(manager_);
    if (registry_) wl_registry_destroy(registry_);
    if (wrapper_) wl_proxy_wrapper_destroy(wrapper_);
    wl_display_flush(display_);
    if (queue_) wl_event_queue_destroy(queue_);
  }

  // Each window of ours gets its inhibitor as it first has the focus, and keeps it while it
  // is on the screen: the compositor applies it only while that window has the focus. (One
  // that went and came with the focus would come late: a new keyboard, as a key-sending
  // program makes, moves the focus away and back just before its first key.)
  void follow(QWindow* window) {
    wl_display_dispatch_queue_pending(display_, queue_);  // their events, which we ignore
    QPlatformNativeInterface* n = native();
    if (!lockSet || !window || !n || !window->handle()) return;
    auto* surface = static_cast<wl_surface*>(n->nativeResourceForWindow("surface", window));
    auto* seat = static_cast<wl_seat*>(n->nativeResourceForIntegration("wl_seat"));
    if (!surface || !seat) return;
    auto found = held_.find(window);
    if (found != held_.end() && found->second.surface == surface) return;
    drop(window);  // asking twice for one surface would end our connection
    held_[window] = {surface, zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(manager_, surface, seat)};
    if (watched_.insert(window).second) {
      window->installEventFilter(this);
      connect(window, &QObject::destroyed, this, [this, window] {
        drop(window);
        watched_.erase(window);
      });
    }
    wl_display_flush(display_);
  }

  void dropAll() {
    while (!held_.empty()) drop(held_.begin()->first);
  }

 protected:
  // A hidden window loses its surface: its inhibitor goes first.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Hide || e->type() == QEvent::PlatformSurface)
      drop(static_cast<QWindow*>(o));
    return false;
  }

 private:
  explicit Inhibitor(wl_display* display) : display_(display) {
    queue_ = wl_display_create_queue(display_);
    wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    registry_ = wl_display_get_registry(wrapper_);
    static const wl_registry_listener listener{&Inhibitor::global, &Inhibitor::globalRemoved};
    wl_registry_add_listener(registry_, &listener, this);
    wl_display_roundtrip_queue(display_, queue_);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Inhibitor::follow);
  }

  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* self = static_cast<Inhibitor*>(data);
    if (self->manager_ ||
        std::strcmp(interface, zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) != 0)
      return;
    self->manager_ = static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, 1));
  }
  static void globalRemoved(void*, wl_registry*, std::uint32_t) {}

  wl_display* display_;  // Qt's
  wl_event_queue* queue_ = nullptr;
  wl_display* wrapper_ = nullptr;  // the display, with our queue
  wl_registry* registry_ = nullptr;
  zwp_keyboard_shortcuts_inhibit_manager_v1* manager_ = nullptr;
  struct Held {
    wl_surface* surface;
    zwp_keyboard_shortcuts_inhibitor_v1* inhibitor;
  };
  std::map<QWindow*, Held> held_;  // one for each window of ours that has had the focus
  std::set<QWindow*> watched_;     // the windows whose hiding and going we hear of

  void drop(QWindow* window) {
    auto found = held_.find(window);
    if (found == held_.end()) return;
    zwp_keyboard_shortcuts_inhibitor_v1_destroy(found->second.inhibitor);
    held_.erase(found);
    wl_display_flush(display_);
  }
};

}  // namespace

bool setKeyLock(bool on, const char** whyNot) {
  static QPointer<Inhibitor> inhibitor;
  static bool tried = false;
  static const char* reason = nullptr;
  lockSet = on;
  if (!tried && qGuiApp) {
    tried = true;
    inhibitor = Inhibitor::make(&reason);
    if (inhibitor) inhibitor->setParent(qGuiApp);
  }
  if (!inhibitor) {
    *whyNot = reason ? reason : "no Wayland connection";
    return false;
  }
  if (on)
    inhibitor->follow(QGuiApplication::focusWindow());
  else
    inhibitor->dropAll();
  return true;
}

}  // namespace platform::wayland
