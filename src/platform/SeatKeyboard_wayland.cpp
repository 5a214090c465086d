// The seat's capabilities, heard on a binding of the seat of our own: Qt's binding has Qt's
// listener. As the key lock does, we use Qt's connection with an event queue of our own, so
// that nothing of ours runs inside Qt's event handling; Qt reads the events from the socket,
// and we handle ours when asked.
#include "platform/SeatKeyboard.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>

namespace platform::wayland {

namespace {

class SeatWatch {
 public:
  // Null without a Wayland connection.
  static SeatWatch* make() {
    QPlatformNativeInterface* native = qGuiApp ? qGuiApp->platformNativeInterface() : nullptr;
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    return display ? new SeatWatch(display) : nullptr;
  }

  bool keyboard() {
    wl_display_dispatch_queue_pending(display_, queue_);
    return !seat_ || keyboard_;
  }

 private:
  explicit SeatWatch(wl_display* display) : display_(display) {
    queue_ = wl_display_create_queue(display_);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    static const wl_registry_listener registryListener{&SeatWatch::global, &SeatWatch::globalRemoved};
    wl_registry_add_listener(registry, &registryListener, this);
    wl_display_roundtrip_queue(display_, queue_);  // the seat
    wl_display_roundtrip_queue(display_, queue_);  // its capabilities
  }

  static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* self = static_cast<SeatWatch*>(data);
    if (self->seat_ || std::strcmp(interface, wl_seat_interface.name) != 0) return;
    self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    static const wl_seat_listener seatListener{&SeatWatch::capabilities, &SeatWatch::seatName};
    wl_seat_add_listener(self->seat_, &seatListener, self);
  }
  static void globalRemoved(void*, wl_registry*, std::uint32_t) {}
  static void seatName(void*, wl_seat*, const char*) {}
  static void capabilities(void* data, wl_seat*, std::uint32_t caps) {
    static_cast<SeatWatch*>(data)->keyboard_ = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  }

  wl_display* display_;  // Qt's
  wl_event_queue* queue_ = nullptr;
  wl_seat* seat_ = nullptr;  // the first seat the compositor offers
  bool keyboard_ = true;
};

}  // namespace

// The watch lives as long as the process: the connection it uses is Qt's, gone before any
// static destructor would run.
bool seatHasKeyboard() {
  static SeatWatch* watch = SeatWatch::make();
  return !watch || watch->keyboard();
}

}  // namespace platform::wayland
