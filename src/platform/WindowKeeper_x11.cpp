// X11: what a kept window must be is asked of the window manager through its EWMH messages,
// and checked again whenever the window manager reports a change, and twice a second besides
// (some report nothing when they take a state away):
//
// - full screen: _NET_WM_STATE_FULLSCREEN in the window's _NET_WM_STATE;
// - on every workspace: _NET_WM_DESKTOP 0xFFFFFFFF (and _NET_WM_STATE_STICKY), so that a
//   workspace switch leaves it on the screen; a window manager that unmaps it anyway is asked
//   to activate it, which brings its workspace back;
// - on the screen: "show the desktop" (_NET_SHOWING_DESKTOP) is turned off again;
// - in front and active: when the window manager names another program's window as active
//   (_NET_ACTIVE_WINDOW on the root window), or stacks one above ours, our window that had
//   the focus last is raised and activated again. Those requests go as a pager's (source
//   indication 2), which window managers carry out without their focus-stealing prevention.
//
// Above the panels: a full-screen window that is active lies above docks and panels by the
// EWMH rules. _NET_WM_STATE_ABOVE is not asked for: it would keep the board above the
// volume program we start and, on some window managers, above our own message boxes.
//
// The front is not taken back from our own windows (message boxes, the About box) nor from
// the program we started (the grown-up's volume control), found by its _NET_WM_PID; a new
// window of that program is given the front once, as it appears.
#include "platform/Programs.h"
#include "platform/WindowKeeperVariants.h"
#include "platform/Xcb_x11.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform::x11 {

namespace {

constexpr int settleMs = 30;       // lets the window manager finish what it is doing
// For what a window manager changes without a word: looks every half second for two seconds
// after anything happened (a window kept, a change reported, something put back), then
// waits quietly for the next report, so that a board at rest never wakes.
constexpr int checkEveryMs = 500;
constexpr int looksAfterChange = 4;
constexpr int menuCloseMs = 1000;  // a menu closes within this of its item's window showing
constexpr std::uint32_t allWorkspaces = 0xFFFFFFFF;
constexpr std::uint32_t fromPager = 2;
constexpr std::uint32_t stateAdd = 1;
constexpr std::uint32_t restackAbove = 0;

// A property's 32-bit values, empty when the window has none of that type.
std::vector<std::uint32_t> values(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  std::vector<std::uint32_t> result;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr);
  if (reply && reply->format == 32 && reply->type == type) {
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    result.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return result;
}

std::uint32_t firstValue(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                         std::uint32_t otherwise) {
  const std::vector<std::uint32_t> v = values(c, w, property, type);
  return v.empty() ? otherwise : v.front();
}

bool contains(const std::vector<std::uint32_t>& list, std::uint32_t value) {
  for (std::uint32_t v : list)
    if (v == value) return true;
  return false;
}

bool isPopup(const QWindow* w) { return w->type() == Qt::Popup || w->type() == Qt::ToolTip; }

class Keeper : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit Keeper(xcb_connection_t* c) : QObject(qGuiApp), c_(c), root_(rootWindow(c)) {
    state_ = atom(c, "_NET_WM_STATE");
    fullScreen_ = atom(c, "_NET_WM_STATE_FULLSCREEN");
    sticky_ = atom(c, "_NET_WM_STATE_STICKY");
    desktop_ = atom(c, "_NET_WM_DESKTOP");
    currentDesktop_ = atom(c, "_NET_CURRENT_DESKTOP");
    activeWindow_ = atom(c, "_NET_ACTIVE_WINDOW");
    showingDesktop_ = atom(c, "_NET_SHOWING_DESKTOP");
    stacking_ = atom(c, "_NET_CLIENT_LIST_STACKING");
    restack_ = atom(c, "_NET_RESTACK_WINDOW");
    pid_ = atom(c, "_NET_WM_PID");
    windowType_ = atom(c, "_NET_WM_WINDOW_TYPE");
    dock_ = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    desktopType_ = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    wmCheck_ = atom(c, "_NET_SUPPORTING_WM_CHECK");
    wmState_ = atom(c, "WM_STATE");

    // Hear the root window's property changes, adding to what Qt (and the key lock) asked.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr);
    const std::uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    soon_.setSingleShot(true);
    soon_.setInterval(settleMs);
    connect(&soon_, &QTimer::timeout, this, &Keeper::reconcile);
    every_.setInterval(checkEveryMs);
    connect(&every_, &QTimer::timeout, this, [this] {
      reconcile();
      if (--looksLeft_ <= 0) every_.stop();
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
      if (!w || isPopup(w)) return;
      // A menu that closes gives Qt's focus back to the window it opened from, also when its
      // item has just shown another window of ours: that one keeps the front it was given.
      if (shownLast_ && shownLast_ != w && shownLast_->isVisible() && sinceShown_.elapsed() < menuCloseMs) return;
      front_ = w;
    });
    qGuiApp->installNativeEventFilter(this);
  }
  ~Keeper() override {
    if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
  }

  void keep(QWindow* window) {
    for (const QPointer<QWindow>& w : kept_)
      if (w == window) return;
    kept_.push_back(window);
    front_ = window;  // a window shown over ours comes to the front, taken from it or not
    shownLast_ = window;
    sinceShown_.start();
    // Asked before the mapping, so that the window manager takes the window with them.
    const auto id = xcb_window_t(window->winId());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id, desktop_, XCB_ATOM_CARDINAL, 32, 1, &allWorkspaces);
    holdWindowState(window, "_NET_WM_STATE_STICKY", AskAgain::whenMissing);
    xcb_flush(c_);
    lookForAWhile();
  }

  void release(QWindow* window) {
    std::erase_if(kept_, [window](const QPointer<QWindow>& w) { return !w || w == window; });
    if (kept_.empty()) every_.stop();
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (kept_.empty() || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
      case XCB_PROPERTY_NOTIFY: {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        lastTime_ = change->time;
        const xcb_atom_t a = change->atom;
        if (change->window == root_ ? (a == activeWindow_ || a == currentDesktop_ ||
                                       a == showingDesktop_ || a == stacking_)
                                    : (a == state_ || a == desktop_ || a == wmState_))
          checkSoon();
        break;
      }
      case XCB_UNMAP_NOTIFY:
      case XCB_FOCUS_OUT:
        checkSoon();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void checkSoon() {
    if (!soon_.isActive()) soon_.start();
    lookForAWhile();
  }

  void lookForAWhile() {
    looksLeft_ = looksAfterChange;
    if (!every_.isActive()) every_.start();
  }

  // A window manager may go on naming a window of ours active after we hid it.
  bool isOursShown(xcb_window_t id) const {
    if (id == XCB_NONE) return false;
    for (QWindow* w : QGuiApplication::topLevelWindows())
      if (w->handle() && w->isVisible() && xcb_window_t(w->winId()) == id) return true;
    return false;
  }

  bool isKept(const QWindow* window) const {
    for (const QPointer<QWindow>& w : kept_)
      if (w == window) return true;
    return false;
  }
  bool isKept(xcb_window_t id) const {
    for (const QPointer<QWindow>& w : kept_)
      if (w && w->handle() && xcb_window_t(w->winId()) == id) return true;
    return false;
  }

  // The grown-up's volume program, or one of our own windows: they may have the front.
  bool mayHaveFront(xcb_window_t id) const {
    if (isOursShown(id)) return true;
    if (id == XCB_NONE) return false;
    const std::uint32_t pid = firstValue(c_, id, pid_, XCB_ATOM_CARDINAL, 0);
    return pid != 0 && isStartedProgram(std::int64_t(pid));
  }

  // The highest window in the window manager's stacking order that is not a panel or the
  // desktop's background.
  xcb_window_t topWindow() const {
    const std::vector<std::uint32_t> order = values(c_, root_, stacking_, XCB_ATOM_WINDOW);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const std::vector<std::uint32_t> types = values(c_, *it, windowType_, XCB_ATOM_ATOM);
      if (!contains(types, dock_) && !contains(types, desktopType_)) return *it;
    }
    return XCB_NONE;
  }

  // A window of a program we started that the window manager took since the last look.
  xcb_window_t newWindowOfStartedProgram() {
    const std::vector<std::uint32_t> order = values(c_, root_, stacking_, XCB_ATOM_WINDOW);
    xcb_window_t found = XCB_NONE;
    for (std::uint32_t id : order) {
      if (contains(startedWindowsSeen_, id)) continue;
      const std::uint32_t pid = firstValue(c_, id, pid_, XCB_ATOM_CARDINAL, 0);
      if (pid == 0 || !isStartedProgram(std::int64_t(pid))) continue;
      startedWindowsSeen_.push_back(id);
      found = id;
    }
    // Forget the windows that went.
    std::erase_if(startedWindowsSeen_, [&order](std::uint32_t id) { return !contains(order, id); });
    return found;
  }

  bool windowManagerRuns() const {
    return firstValue(c_, root_, wmCheck_, XCB_ATOM_WINDOW, XCB_NONE) != XCB_NONE;
  }

  void ask(xcb_window_t id, xcb_atom_t type, const std::array<std::uint32_t, 5>& data) {
    tellRoot(c_, id, type, data);
    asked_ = true;
  }

  // Puts back whatever of the wanted state the desktop took away.
  void reconcile() {
    std::erase_if(kept_, [](const QPointer<QWindow>& w) { return !w; });
    if (kept_.empty() || !windowManagerRuns()) return;
    asked_ = false;
    QWindow* unmapped = nullptr;
    for (const QPointer<QWindow>& w : kept_) {
      if (!w->isVisible() || !w->handle()) continue;
      const auto id = xcb_window_t(w->winId());
      const std::vector<std::uint32_t> states = values(c_, id, state_, XCB_ATOM_ATOM);
      if (!contains(states, fullScreen_)) ask(id, state_, {stateAdd, fullScreen_, 0, fromPager, 0});
      // Some window managers show "every workspace" only by the desktop number, others also
      // by the sticky state: the number tells.
      if (firstValue(c_, id, desktop_, XCB_ATOM_CARDINAL, allWorkspaces) != allWorkspaces) {
        ask(id, desktop_, {allWorkspaces, fromPager, 0, 0, 0});
        ask(id, state_, {stateAdd, sticky_, 0, fromPager, 0});
      }
      xcb_get_window_attributes_reply_t* attributes =
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr);
      if (attributes && attributes->map_state != XCB_MAP_STATE_VIEWABLE && !unmapped) unmapped = w;
      std::free(attributes);
    }
    if (unmapped && firstValue(c_, root_, showingDesktop_, XCB_ATOM_CARDINAL, 0) != 0)
      ask(root_, showingDesktop_, {0, 0, 0, 0, 0});

    if (const xcb_window_t started = newWindowOfStartedProgram()) {
      // Not every window manager gives a new window the focus over a full-screen one
      // (fluxbox does not): the grown-up's program gets the front once, when it appears.
      ask(started, activeWindow_, {fromPager, lastTime_, XCB_NONE, 0, 0});
      xcb_flush(c_);
      lookForAWhile();
      return;
    }
    const auto active = xcb_window_t(firstValue(c_, root_, activeWindow_, XCB_ATOM_WINDOW, XCB_NONE));
    const xcb_window_t top = topWindow();
    // Another of our full-screen windows active while the one shown last waits behind it: the
    // window manager did not give the newcomer the focus (fluxbox).
    const bool frontMissed = front_ && isKept(front_) && front_->isVisible() && front_->handle() &&
                             xcb_window_t(front_->winId()) != active && isKept(active);
    const bool frontTaken =
        !mayHaveFront(active) || (top != XCB_NONE && !mayHaveFront(top)) || frontMissed;
    if (frontTaken || unmapped) bringToFront(unmapped);
    if (asked_) {
      xcb_flush(c_);
      lookForAWhile();
    }
  }

  // Raises and activates the window of ours that had the focus last (or the kept one shown
  // last, if later), else `fallback`, else the kept window shown last. Activation also brings an unmapped window's workspace back.
  void bringToFront(QWindow* fallback) {
    QWindow* target = nullptr;
    if (front_ && front_->isVisible() && front_->handle()) target = front_;
    if (!target) target = fallback;
    for (auto it = kept_.rbegin(); !target && it != kept_.rend(); ++it)
      if ((*it)->isVisible() && (*it)->handle()) target = *it;
    if (!target) return;
    const auto id = xcb_window_t(target->winId());
    ask(id, restack_, {fromPager, XCB_NONE, restackAbove, 0, 0});
    ask(id, activeWindow_, {fromPager, lastTime_, XCB_NONE, 0, 0});
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c_, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
  std::vector<QPointer<QWindow>> kept_;  // not owned: the windows' owners delete them
  QPointer<QWindow> front_;  // our window that had the focus last, or the kept one shown last
  QPointer<QWindow> shownLast_;  // the kept window shown last, and since when
  QElapsedTimer sinceShown_;
  QTimer soon_;
  QTimer every_;
  int looksLeft_ = 0;  // of every_'s, before it stops
  xcb_timestamp_t lastTime_ = XCB_CURRENT_TIME;  // the X server's time at its last report
  bool asked_ = false;
  std::vector<std::uint32_t> startedWindowsSeen_;  // windows of programs we started, seen mapped
  xcb_atom_t state_, fullScreen_, sticky_, desktop_, currentDesktop_, activeWindow_, showingDesktop_,
      stacking_, restack_, pid_, windowType_, dock_, desktopType_, wmCheck_, wmState_;
};

Keeper* keeper() {
  static QPointer<Keeper> instance;
  if (!instance && qGuiApp)
    if (xcb_connection_t* c = connection()) instance = new Keeper(c);
  return instance;
}

}  // namespace

void keepWindow(QWindow* window) {
  if (!window || !window->handle()) return;
  if (Keeper* k = keeper()) k->keep(window);
}

void releaseWindow(QWindow* window) {
  if (Keeper* k = keeper()) k->release(window);
}

}  // namespace platform::x11
