// X11: the window's _NET_WM_STATE names _NET_WM_STATE_SKIP_TASKBAR before it is mapped. Qt
// keeps the states it finds there when it adds its own at mapping, and the window manager
// reads them as it takes the window. A window manager also clears the states of a window
// that is hidden, and may do so only after the window is shown again; so once the window
// is on the screen the state is asked for once more, the way for a mapped window: a message
// to the root window.
#include "platform/TaskBar.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return a;
}

// Sends the request once the window is exposed, then goes.
class AskWhenMapped : public QObject {
 public:
  AskWhenMapped(QWindow* window, xcb_connection_t* c, xcb_atom_t state, xcb_atom_t skip)
      : QObject(window), c_(c), state_(state), skip_(skip) {
    setObjectName(QStringLiteral("keepOffTaskBarWhenMapped"));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* window = static_cast<QWindow*>(o);
    if (e->type() != QEvent::Expose || !window->isExposed()) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = state_;
    message.data.data32[0] = 1;  // add
    message.data.data32[1] = skip_;
    message.data.data32[3] = 1;  // from an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    xcb_send_event(c_, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c_);
    deleteLater();
    window->removeEventFilter(this);
    return false;
  }

 private:
  xcb_connection_t* c_;
  xcb_atom_t state_, skip_;
};

}  // namespace

void keepOffTaskBar(QWindow* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;  // none on the offscreen platform
  if (!c || !window || !window->handle()) return;
  static const xcb_atom_t state = atom(c, "_NET_WM_STATE");
  static const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
  const auto id = xcb_window_t(window->winId());
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
  bool present = false;
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) present |= atoms[i] == skip;
  }
  std::free(reply);
  if (!present) xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
  if (!window->findChild<QObject*>(QStringLiteral("keepOffTaskBarWhenMapped"), Qt::FindDirectChildrenOnly))
    new AskWhenMapped(window, c, state, skip);
}

}  // namespace platform
