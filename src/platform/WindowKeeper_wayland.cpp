// Wayland: a client may ask for a state of its window (full screen), but the compositor alone
// decides which window is in front and has the keyboard; no client can take the focus back.
// So the keeper holds what a client may hold: the kept window that has the focus is full
// screen. Each configure from the compositor tells the window's state; one that lacks full
// screen (sway keeps one full-screen window per workspace and takes the state from ours when
// another window asks for it; `swaymsg fullscreen disable`; a compositor's own key) is
// answered by asking again. The shortcuts inhibitor stays on the window all along (the key
// lock's), so the compositor's keys stay ours while it has the focus.
//
// The keeper looks a moment after the state or the focus changed, once the events that came
// with the change are handled: by then Qt knows where the focus went. A kept window that lost
// full screen to another window of ours lost the focus to it too, and waits until it has the
// focus again instead of taking the state back (two windows of ours would otherwise take it
// from each other for ever). A keyboard that goes takes Qt's focus with it, but not the
// compositor's: the window that had the focus then still counts as having it.
#include "platform/SeatKeyboard.h"
#include "platform/WindowKeeperVariants.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <set>

namespace platform::wayland {

namespace {

// Long enough for the rest of a configure's events to arrive; short beside the second in
// which a child would notice.
constexpr int settleMs = 100;

class Keeper : public QObject {
 public:
  static Keeper* instance() {
    static QPointer<Keeper> keeper;
    if (!keeper && qGuiApp) keeper = new Keeper(qGuiApp);
    return keeper;
  }

  void keep(QWindow* window) {
    if (!window || !kept_.insert(window).second) return;
    seatHasKeyboard();  // starts hearing of the seat's keyboards
    connect(window, &QWindow::windowStateChanged, this, &Keeper::lookSoon);
    connect(window, &QObject::destroyed, this, [this, window] { kept_.erase(window); });
    lookSoon();
  }

  void release(QWindow* window) {
    if (kept_.erase(window) == 0) return;
    disconnect(window, nullptr, this, nullptr);
  }

 private:
  explicit Keeper(QObject* parent) : QObject(parent) {
    look_.setSingleShot(true);
    look_.setInterval(settleMs);
    connect(&look_, &QTimer::timeout, this, &Keeper::putBack);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Keeper::lookSoon);
  }

  void lookSoon() { look_.start(); }

  void putBack() {
    if (QWindow* focus = QGuiApplication::focusWindow())
      front_ = focus;
    else if (seatHasKeyboard())
      front_ = nullptr;  // another program's window has the keyboard
    QWindow* window = front_;
    if (!window || kept_.count(window) == 0 || !window->isVisible()) return;
    const Qt::WindowStates states = window->windowStates();
    if (!states.testFlag(Qt::WindowFullScreen)) window->setWindowStates(states | Qt::WindowFullScreen);
  }

  std::set<QWindow*> kept_;  // shown windows of ours that must be full screen; not owned
  QPointer<QWindow> front_;  // the window of ours the compositor has in front, as far as we know
  QTimer look_;
};

}  // namespace

void keepWindow(QWindow* window) {
  if (Keeper* keeper = Keeper::instance()) keeper->keep(window);
}

void releaseWindow(QWindow* window) {
  if (Keeper* keeper = Keeper::instance()) keeper->release(window);
}

}  // namespace platform::wayland
