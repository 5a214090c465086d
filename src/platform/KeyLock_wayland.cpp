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
    drop();
    if (manager_) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(manager_);
    if (registry_) wl_registry_destroy(registry_);
    if (wrapper_) wl_proxy_wrapper_destroy(wrapper_);
    wl_display_flush(display_);
    if (queue_) wl_event_queue_destroy(queue_);
  }

  // The inhibitor follows the keyboard focus: one at a time, on the focused window of ours.
  void follow(QWindow* window) {
    drop();
    wl_display_dispatch_queue_pending(display_, queue_);  // the old one's events, unread
    QPlatformNativeInterface* n = native();
    if (!lockSet || !window || !n || !window->handle()) return;
    auto* surface = static_cast<wl_surface*>(n->nativeResourceForWindow("surface", window));
    auto* seat = static_cast<wl_seat*>(n->nativeResourceForIntegration("wl_seat"));
    if (!surface || !seat) return;
    held_ = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(manager_, surface, seat);
    wl_display_flush(display_);
  }

  void drop() {
    if (!held_) return;
    zwp_keyboard_shortcuts_inhibitor_v1_destroy(held_);
    held_ = nullptr;
    wl_display_flush(display_);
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
  zwp_keyboard_shortcuts_inhibitor_v1* held_ = nullptr;  // on the focused window, or none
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
  inhibitor->follow(on ? QGuiApplication::focusWindow() : nullptr);
  return true;
}

}  // namespace platform::wayland
