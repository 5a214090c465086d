#pragma once
// The screen the program's windows are on, and every change of the screens: one added or
// removed, another made the primary one, a screen's size or device-pixel ratio changed, an
// activity window moved to another screen by the desktop. After each change the zoom follows
// the main screen, and ScreensChanged tells the windows and the screen covers to follow.
//
// The main screen is the one where a full-screen window of ours was last shown (the desktop
// may move one), else the primary screen.

#include <QObject>
#include <QPointer>

class QScreen;
class QWindow;

namespace tk {

class ScreenWatch : public QObject {
  Q_OBJECT
 public:
  static ScreenWatch& instance();

  QScreen* mainScreen() const;
  // A full-screen window of ours is shown on `window`'s screen: that screen becomes the main
  // one, and a later move to another screen is followed.
  void follow(QWindow* window);

 signals:
  // Raised once the event loop runs after a change, the zoom already recomputed.
  void ScreensChanged();

 private:
  ScreenWatch();
  void watch(QScreen* screen);
  void changeLater();
  void change();

  QPointer<QScreen> main_;
  bool pending_ = false;
};

}  // namespace tk
