#pragma once
// A window of the program. Each window is a class with one instance, held by the window set
// (src/app): loading runs Form_Load, unloading runs Form_Unload. Sizes and places are in twips and
// describe the whole window, frame included; controls sit in client() at twip places.
// With key preview on, the window raises KeyDown for every key press before the control
// with the focus gets it; a handler that moves the focus sends that key to the new control.

#include "toolkit/Units.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <utility>

namespace tk {

// The client area: raises the window's own mouse events (a click that no control takes).
// It shows the window's design at the zoom (toolkit/Zoom.h), centred where the area is larger
// than the zoomed design, and from its top-left corner where it is not; the margins show the
// area's background. Places given to and by it are in design twips.
class ClientArea : public QWidget {
  Q_OBJECT
 public:
  explicit ClientArea(QWidget* parent = nullptr);

  // Where the design's top-left corner lies in the area, in pixels; (0, 0) at zoom 1.
  QPoint designOrigin() const { return origin_; }
  // The area without its margins, in pixels.
  QRect designArea() const;
  // A design rectangle in twips as a place for a control that lies directly in the area.
  QRect placeFor(int left, int top, int width, int height) const;
  // A point of the area, in pixels, in design twips, and back.
  QPoint toDesignTwips(QPointF pixel) const;
  QPointF fromDesignTwips(QPoint twips) const;
  // Moves the design to where the area's present size puts it, the controls with it. The
  // area does so by itself as it is resized; a handler that lays the window out before it is
  // shown calls it first.
  void followSize();
  // Lays the design out again at a new zoom: its place, and every control built from a table.
  void relayout();

 signals:
  // The design has been moved to follow a new size of the area (and its controls with it).
  void DesignMoved();
  void Click();
  void MouseDown(Qt::MouseButtons buttons, int x, int y);  // x, y in twips
  void MouseMove(Qt::MouseButtons buttons, int x, int y);
  void MouseUp(Qt::MouseButtons buttons, int x, int y);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QPoint twipsAt(const QMouseEvent* e) const;

  QPoint origin_;
  bool afterDouble_ = false;
};

class Form : public QMainWindow {
  Q_OBJECT
 public:
  // `client` replaces the plain client area (a drawing surface, say); the form owns it.
  explicit Form(ClientArea* client = nullptr);
  ~Form() override;

  ClientArea* client() const { return client_; }

  void setCaption(const QString& text) { setWindowTitle(text); }
  void setBackColor(BgrColor color);
  // Fixed single border (the person cannot resize the window) without control box,
  // minimise and maximise buttons, and no task-bar button.
  void setFixedNoControlBox();
  // No button on the desktop's task bar, from the next showing on.
  void setNoTaskBarButton() { noTaskBarButton_ = true; }

  void setKeyPreview(bool on);
  bool keyPreview() const { return keyPreview_; }

  // Whole-window size and place in twips, the place from the window's screen's top-left corner.
  int Width() const;
  int Height() const;
  int Left() const;
  int Top() const;
  // A size request is cut to the largest the window system allows: the screen exactly for a
  // window without control box (it is shown full screen), else the screen plus the window's
  // frame. We cut it ourselves: some window systems grant anything asked.
  void setSize(double widthTwips, double heightTwips);
  void setPlace(int leftTwips, int topTwips);
  // The window's place and size as designed for the 640x480 screen (client area, twips). At
  // another zoom the size is zoomed and the window centred on the screen, frame included.
  void setDesignGeometry(int leftTwips, int topTwips, int widthTwips, int heightTwips);

  // Asks for 100 times the screen, reads back the granted size and centres it on the
  // screen (left and top may be negative; a full-screen window gets the screen, at 0, 0).
  // The window does so again whenever the screen changes (tk::ScreenWatch).
  void fillScreen();
  // The geometry of the screen the window is on, in the desktop's pixels.
  QRect screenGeometry() const;

  bool isUnloading() const { return unloading_; }

  // Follows a change of the screens: the window goes to the main screen, takes its size
  // again as it took it last (fillScreen or setDesignGeometry), and lays its controls out
  // again where the zoom changed. Also called by ScreenWatch's signal.
  void followScreens();

  // The window set's side. load() runs the load handler once, right after construction;
  // unload() runs the unload handler, hides the window and deletes it later; it is the only
  // way a window goes (a close asked of it by anyone, QWidget::close() included, is refused).
  // `detached` runs once, at the unload or when the window is destroyed, so that the next use
  // loads a fresh one.
  void load();
  void unload();
  void setDetached(std::function<void()> detached) { detach_ = std::move(detached); }

 signals:
  // keyCode and shift as tk::keyCode and tk::shiftState give them.
  void KeyDown(int keyCode, int shift);

 protected:
  virtual void Form_Load() {}
  virtual void Form_Unload() {}
  // After followScreens has sized the window and laid out its controls: what the window lays
  // out itself (a frame fitted to its size, say).
  virtual void screensFollowed() {}
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  friend class KeyWatcher;
  friend class PixelExactMouse;
  QMargins frame() const;
  QSize largestSize() const;
  void releaseLater();
  void applyOuterSize();
  void watchKeys();
  static QPointer<Form>& lastActive();  // the form of ours that was active last

  enum class Fit { Asked, Screen, Design };

  ClientArea* client_;
  QSize outer_;  // granted whole-window size in pixels
  QPoint place_;  // the last place asked for, from the screen's corner, in pixels
  bool placed_ = false;
  Fit fit_ = Fit::Asked;  // how the window took its size last
  QRect designGeometry_;  // in twips, for Fit::Design
  double laidOutAt_ = 0;  // the zoom its controls were laid out at
  std::function<void()> detach_;
  QObject* keyWatcher_ = nullptr;  // owned by the form; watches the native window's keys
  QObject* pixelExactMouse_ = nullptr;  // owned by the form; on the native window's mouse events
  bool unloading_ = false;
  bool keyPreview_ = false;
  bool fixedBorder_ = false;
  bool noTaskBarButton_ = false;
  bool restoring_ = false;    // coming back from being minimised
  bool sizeGranted_ = false;  // setSize has been called: outer_ is what it granted
};

// Screen size in twips.
QSize screenTwips();

// Raises ShownOrHidden as any form of the program gets its Show or Hide event, for a window
// that follows what the others do.
class FormWatch : public QObject {
  Q_OBJECT
 public:
  static FormWatch& instance();

 signals:
  void ShownOrHidden(tk::Form* form);
};

}  // namespace tk
