#pragma once
// The controls the windows are built from. They behave as the windows expect: labels,
// images and frames raise Click (and DblClick) and keep the press from reaching the window
// behind them; shapes take no clicks at all; a text box raises Change on every change of
// its text, but not when the text is set to what it already holds.

#include "toolkit/Units.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace tk {

// Turns press/release/double-click into Click and DblClick, as a person expects:
// a press and release over the control is a Click, the second press of a double click a
// DblClick (and no second Click).
class ClickTracker {
 public:
  bool press();                             // always accepts
  bool releaseIsClick(bool inside);         // true: raise Click
  void doubleClick() { afterDouble_ = true; }

 private:
  bool afterDouble_ = false;
};

class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent = nullptr);

  void setBackColor(BgrColor color);  // opaque background
  void setForeColor(BgrColor color);
  void setTransparent(bool on);       // no background, no caption: clicks still arrive
  // A label that sizes itself to its caption keeps its left and top edge; it sizes itself
  // from the next caption on, so its design size holds until then.
  void setAutoSize(bool on);
  bool autoSize() const { return autoSize_; }
  void setCaption(const QString& text);
  void setText(const QString& text) { setCaption(text); }  // the same, also for auto-sizing
  QString caption() const { return text(); }

 signals:
  void Click();
  void DblClick();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  ClickTracker clicks_;
  bool autoSize_ = false;
};

enum class ShapeKind { Rectangle = 0, Square = 1, Oval = 2, Circle = 3 };

// A drawn outline or filled figure. It takes no clicks: they reach what lies behind it.
class Shape : public QWidget {
  Q_OBJECT
 public:
  explicit Shape(QWidget* parent = nullptr);

  void setKind(ShapeKind kind);
  ShapeKind kind() const { return kind_; }
  void setFillColor(BgrColor color);  // solid fill; noColor = not filled
  BgrColor fillColor() const { return fill_; }
  void setBorder(BgrColor color, int width);
  BgrColor borderColor() const { return border_; }
  // The figure's rectangle inside the control: square and circle are the largest that fit,
  // centred; rectangle and oval fill the control.
  QRect figureRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  ShapeKind kind_ = ShapeKind::Rectangle;
  BgrColor fill_ = noColor;
  BgrColor border_ = 0;
  int borderWidth_ = 1;
};

// A picture. Stretched, it fills the control; otherwise the control takes the picture's
// size at the zoom with its top-left corner fixed. Scaled pictures are drawn smoothly.
class Image : public QWidget {
  Q_OBJECT
 public:
  explicit Image(QWidget* parent = nullptr);

  void setStretch(bool on) { stretch_ = on; update(); }
  bool stretch() const { return stretch_; }
  void setPicture(const QPixmap& picture);
  const QPixmap& picture() const { return picture_; }
  // The path the picture was last loaded from (empty for a stored picture).
  QString pictureSource() const { return source_; }
  void setPictureSource(const QString& path) { source_ = path; }

 signals:
  void Click();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  QPixmap picture_;
  QString source_;
  bool stretch_ = true;
  ClickTracker clicks_;
};

class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr);
  void setBackColor(BgrColor color);
  void setForeColor(BgrColor color);
  // A read-only caption shows whole, from its first letter: the font shrinks until the text
  // fits the box's width (a box scrolls a text too long for it, and the first letters go).
  void fitCaption();

 signals:
  void Change();  // every change of the text, at once (nested when a handler changes it)
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  ClickTracker clicks_;
};

class Frame : public QFrame {
  Q_OBJECT
 public:
  explicit Frame(QWidget* parent = nullptr);
  void setBackColor(BgrColor color);

 signals:
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  ClickTracker clicks_;
};

class Button : public QPushButton {
  Q_OBJECT
 public:
  explicit Button(QWidget* parent = nullptr);
  void setBackColor(BgrColor color);
  // The caption shows whole: on a screen smaller than the design the font, zoomed below its
  // hinted sizes, shrinks further until each line fits the button's width.
  void fitCaption();

 signals:
  void Click();
  void MouseMove();

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
};

// Click is raised whenever the ticked state changes, by the user or by the program.
class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox(QWidget* parent = nullptr);
  void setBackColor(BgrColor color);
  void setForeColor(BgrColor color);

 signals:
  void Click();
};

// Gives the keyboard focus to `control` when it can take it: a control that is hidden, or lies
// in a hidden frame, cannot (Qt would make it the focus widget all the same, and it would
// swallow the keys), nor can a disabled one. The control's window need not be shown yet: the
// control then gets the focus when the window does. False when the focus did not move.
bool giveFocus(QWidget* control);

// A timer with an interval and an enabled flag: it ticks only while enabled with an
// interval above 0.
class Timer : public QObject {
  Q_OBJECT
 public:
  explicit Timer(QObject* parent = nullptr);
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  void setInterval(int ms);
  int interval() const { return interval_; }

 signals:
  void Tick();

 private:
  void apply();
  QTimer timer_;
  bool enabled_ = true;
  int interval_ = 0;
};

}  // namespace tk
