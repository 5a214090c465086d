/*
 * Puts window-manager states on Qt windows through raw xcb calls. holdWindowState writes the state
 * into the window's property and leaves an event filter behind, which asks the root window for the
 * state at the next real expose and then removes itself. Both steps take their atoms from one
 * cache, filled in a batch and tied to one connection at a time. Since xcb only queues requests,
 * askForState and holdWindowState end in a flush, while tellRoot leaves that to its caller.
 */
#include "platform/Xcb_x11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace platform::x11 {

namespace {

constexpr std::uint32_t stateAdd = 1;
constexpr std::uint32_t fromApplication = 1;

xcb_atom_t netWmState(xcb_connection_t* c) { return atom(c, "_NET_WM_STATE"); }

void askForState(xcb_connection_t* c, xcb_window_t id, xcb_atom_t wanted) {
  // The five words of a _NET_WM_STATE message are action, first state, second state, source and an
  // unused one; the 0 in third place says that a single state changes.
  tellRoot(c, id, netWmState(c), {stateAdd, wanted, 0, fromApplication, 0});
  xcb_flush(c);
}

// Asks for the state once more when the window is exposed, then goes. Its object name is
// the state's, so a window gets one of each.
class AskWhenMapped : public QObject {
 public:
  AskWhenMapped(QWindow* window, xcb_connection_t* c, xcb_atom_t wanted, const char* name, AskAgain again)
      : QObject(window), c_(c), wanted_(wanted), again_(again) {
    setObjectName(QLatin1String(name));
    // The window is also the QObject parent, so the filter goes with the window if no expose ever
    // comes.
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* window = static_cast<QWindow*>(o);
    // Qt sends Expose when a window stops being visible too, so isExposed() must confirm it.
    // Returning false on every path leaves the event to the window.
    if (e->type() != QEvent::Expose || !window->isExposed()) return false;
    const auto id = xcb_window_t(window->winId());
    if (again_ == AskAgain::always || !hasState(c_, id, wanted_)) askForState(c_, id, wanted_);
    window->removeEventFilter(this);
    // A plain delete would destroy the object while its own eventFilter is still running.
    deleteLater();
    return false;
  }

 private:
  xcb_connection_t* c_;
  xcb_atom_t wanted_;
  AskAgain again_;
};

}  // namespace

xcb_connection_t* connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

namespace {

// Every atom our X11 code names. An atom never changes while the server runs, and each
// question is a round trip to the server, which is busy at start-up: all of them are asked
// for at once, the first time any is wanted.
constexpr const char* knownAtoms[] = {
    "WM_STATE", "_MOTIF_WM_HINTS", "_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST_STACKING", "_NET_CURRENT_DESKTOP",
    "_NET_RESTACK_WINDOW", "_NET_SHOWING_DESKTOP", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_DESKTOP", "_NET_WM_PID",
    "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_STICKY", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK",
};

xcb_intern_atom_cookie_t askForAtom(xcb_connection_t* c, const char* name) {
  // The 0 is only_if_exists: the server makes an atom it does not have yet.
  return xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name);
}

xcb_atom_t atomFrom(xcb_connection_t* c, xcb_intern_atom_cookie_t question) {
  // Waits for the server. A failed request gives a null reply, which becomes XCB_ATOM_NONE; a
  // reply belongs to the caller and is released with free, which accepts null.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, question, nullptr);
  const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return a;
}

}  // namespace

// Asked on the UI thread only.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  // Atom numbers belong to one server, so another connection pointer empties the map and fills it
  // anew.
  static xcb_connection_t* known = nullptr;
  static std::map<std::string, xcb_atom_t, std::less<>> atoms;
  if (known != c) {
    known = c;
    atoms.clear();
    std::array<xcb_intern_atom_cookie_t, std::size(knownAtoms)> questions;
    // The first loop only queues requests and the second collects the answers, so the 17 names
    // cost about one wait; a single loop would wait 17 times.
    for (std::size_t i = 0; i < questions.size(); ++i) questions[i] = askForAtom(c, knownAtoms[i]);
    for (std::size_t i = 0; i < questions.size(); ++i) atoms[knownAtoms[i]] = atomFrom(c, questions[i]);
  }
  const auto it = atoms.find(std::string_view(name));
  if (it != atoms.end()) return it->second;
  // A name outside the list costs one round trip the first time, then comes from the map, even
  // when the answer was XCB_ATOM_NONE.
  return atoms[name] = atomFrom(c, askForAtom(c, name));
}

xcb_window_t rootWindow(xcb_connection_t* c) {
  return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

void tellRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
              const std::array<std::uint32_t, 5>& data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  for (std::size_t i = 0; i < data.size(); ++i) message.data.data32[i] = data[i];
  xcb_send_event(c, 0, rootWindow(c),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

bool hasState(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wanted) {
  // The length 1024 counts 32-bit units, so at most 1024 atoms are read. A window without the
  // property answers with format 0, which counts as not present.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, netWmState(c), XCB_ATOM_ATOM, 0, 1024), nullptr);
  bool present = false;
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The value length is in bytes: 12 bytes are three atoms.
    for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) present |= atoms[i] == wanted;
  }
  std::free(reply);
  return present;
}

void holdWindowState(QWindow* window, const char* stateName, AskAgain again) {
  xcb_connection_t* c = connection();
  // winId() creates a native window where there is none, so handle() is tested before it is
  // called.
  if (!c || !window || !window->handle()) return;
  const xcb_atom_t state = netWmState(c);
  const xcb_atom_t wanted = atom(c, stateName);
  if (state == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE) return;
  const auto id = xcb_window_t(window->winId());
  // Appending keeps the states already there, and the test stops a second call from adding the
  // same atom twice.
  if (!hasState(c, id, wanted))
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &wanted);
  // A waiting filter is found by its object name, so a repeated call before the expose adds none,
  // and the `again` of the first call stays in force.
  if (!window->findChild<QObject*>(QLatin1String(stateName), Qt::FindDirectChildrenOnly))
    new AskWhenMapped(window, c, wanted, stateName, again);
  xcb_flush(c);
}

}  // namespace platform::x11
