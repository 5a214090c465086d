// X11: the window names _NET_WM_STATE_FULLSCREEN before it is mapped, and the window
// manager then gives it the whole monitor without a frame (openbox ignores the Motif hints
// for the close and minimise buttons, so a frame of any kind would keep them). Qt keeps the
// states it finds on the window when it adds its own at mapping. A window manager may clear
// the states of a hidden window when it is shown again, so once the window is on the screen
// the state is asked for once more, the way for a mapped window: a message to the root.
// The Motif hints ask for no decorations either, for a window manager without full screen.
#include "platform/ControlBoxVariants.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {

namespace {

constexpr std::uint32_t hintFunctions = 1u << 0;
constexpr std::uint32_t hintDecorations = 1u << 1;
constexpr std::uint32_t functionMove = 1u << 2;
constexpr std::uint32_t decorNone = 0;
constexpr std::uint32_t stateAdd = 1;
constexpr std::uint32_t fromApplication = 1;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return a;
}

bool hasState(xcb_connection_t* c, xcb_window_t id, xcb_atom_t state, xcb_atom_t wanted) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
  bool present = false;
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) present |= atoms[i] == wanted;
  }
  std::free(reply);
  return present;
}

// Asks for full screen again once the window is exposed, unless it already is; then goes.
class AskWhenMapped : public QObject {
 public:
  AskWhenMapped(QWindow* window, xcb_connection_t* c, xcb_atom_t state, xcb_atom_t fullScreen)
      : QObject(window), c_(c), state_(state), fullScreen_(fullScreen) {
    setObjectName(QStringLiteral("fullScreenWhenMapped"));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* window = static_cast<QWindow*>(o);
    if (e->type() != QEvent::Expose || !window->isExposed()) return false;
    const auto id = xcb_window_t(window->winId());
    if (!hasState(c_, id, state_, fullScreen_)) {
      xcb_client_message_event_t message{};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = id;
      message.type = state_;
      message.data.data32[0] = stateAdd;
      message.data.data32[1] = fullScreen_;
      message.data.data32[3] = fromApplication;
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
      xcb_send_event(c_, 0, root,
                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&message));
      xcb_flush(c_);
    }
    window->removeEventFilter(this);
    deleteLater();
    return false;
  }

 private:
  xcb_connection_t* c_;
  xcb_atom_t state_, fullScreen_;
};

}  // namespace

void removeControlBox(QWindow* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c || !window || !window->handle()) return;
  static const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
  static const xcb_atom_t state = atom(c, "_NET_WM_STATE");
  static const xcb_atom_t fullScreen = atom(c, "_NET_WM_STATE_FULLSCREEN");
  const auto id = xcb_window_t(window->winId());
  if (motif != XCB_ATOM_NONE) {
    // flags, functions, decorations, input mode, status
    const std::array<std::uint32_t, 5> value{hintFunctions | hintDecorations, functionMove,
                                            decorNone, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32,
                        std::uint32_t(value.size()), value.data());
  }
  if (state != XCB_ATOM_NONE && fullScreen != XCB_ATOM_NONE) {
    if (!hasState(c, id, state, fullScreen))
      xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &fullScreen);
    if (!window->findChild<QObject*>(QStringLiteral("fullScreenWhenMapped"), Qt::FindDirectChildrenOnly))
      new AskWhenMapped(window, c, state, fullScreen);
  }
  xcb_flush(c);
}

}  // namespace platform::x11
