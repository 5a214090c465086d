/*
 * Wraps Qt widgets so that they take BgrColor values and raise a small set of signals such as
 * Click, Change and Tick. Label, Image, TextBox and Frame have no click signal from Qt, so they
 * pass their mouse events to a ClickTracker and emit Click when the left button is released inside
 * them. The caption-fitting methods only shrink the present font, so callers set the full font and
 * the width first. Timer derives one running state from an enabled flag and an interval.
 */
#include "toolkit/Controls.h"

#include "toolkit/Zoom.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <cmath>

namespace tk {

namespace {

void setRole(QWidget* w, QPalette::ColorRole role, BgrColor color) {
  if (color == noColor) return;
  QPalette p = w->palette();
  p.setColor(role, toColor(color));
  w->setPalette(p);
}

}  // namespace

bool ClickTracker::press() { return true; }

// Qt reports a double click as press, release, double click, release. With afterDouble_ set at the
// third step, the first release counts as a click and the second does not. The flag is cleared
// even when the release is outside, so it cannot swallow a later click.
bool ClickTracker::releaseIsClick(bool inside) {
  const bool wasDouble = afterDouble_;
  afterDouble_ = false;
  return inside && !wasDouble;
}

// ---- Label ---------------------------------------------------------------

Label::Label(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
}

void Label::setBackColor(BgrColor color) {
  // Returns before the fill is switched on; otherwise a label without a colour would cover what
  // lies behind it with its inherited background.
  if (color == noColor) return;
  setAutoFillBackground(true);
  setRole(this, QPalette::Window, color);
}

void Label::setForeColor(BgrColor color) { setRole(this, QPalette::WindowText, color); }

void Label::setTransparent(bool on) { setAutoFillBackground(!on); }

void Label::setAutoSize(bool on) {
  autoSize_ = on;
  // Wrapping would let sizeHint break the caption over several lines. Switching auto-size off
  // later does not bring wrapping back, and switching it on resizes nothing until the next
  // setCaption.
  if (on) setWordWrap(false);
}

void Label::setCaption(const QString& text) {
  QLabel::setText(text);
  if (autoSize_) {
    const QPoint corner = pos();
    // An empty caption keeps the height and leaves one pixel of width.
    resize(text.isEmpty() ? QSize(1, height()) : sizeHint());
    move(corner);
  }
}

// Accepting the press keeps it from the parent. Qt sends the matching release here even when the
// pointer has left the label, which is why the release handler tests the rectangle.
void Label::mousePressEvent(QMouseEvent* e) { e->accept(); clicks_.press(); }

void Label::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && clicks_.releaseIsClick(rect().contains(e->position().toPoint())))
    emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
  e->accept();
  clicks_.doubleClick();
  if (e->button() == Qt::LeftButton) emit DblClick();
}

// ---- Shape ---------------------------------------------------------------

Shape::Shape(QWidget* parent) : QWidget(parent) {
  // Mouse events go to whatever lies beneath the shape, and with no system background the area
  // around the figure is left unpainted.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void Shape::setKind(ShapeKind kind) { kind_ = kind; update(); }
void Shape::setFillColor(BgrColor color) { fill_ = color; update(); }
void Shape::setBorder(BgrColor color, int width) {
  border_ = color;
  borderWidth_ = width;
  update();
}

QRect Shape::figureRect() const {
  QRect r = rect();
  // Square and circle use the shorter side, centred: a 100 by 60 widget gives a 60 by 60 figure
  // with 20 pixels free on the left and right.
  if (kind_ == ShapeKind::Square || kind_ == ShapeKind::Circle) {
    const int side = std::min(r.width(), r.height());
    r = QRect(0, 0, side, side);
    r.moveCenter(rect().center());
  }
  return r;
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Qt centres a pen on its path, so the figure is drawn half a pen width further in: a border of
  // 4 moves each edge in by 2 and ends at the rectangle's edge. A width below 1 counts as 1.
  const int w = std::max(1, borderWidth_);
  QPen pen(toColor(border_ == noColor ? 0 : border_), w);
  // Qt's default bevel join would cut the corners of a thick rectangle.
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(fill_ == noColor ? QBrush(Qt::NoBrush) : QBrush(toColor(fill_)));
  // The border lies inside the figure's rectangle.
  const QRectF r = QRectF(figureRect()).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
  if (kind_ == ShapeKind::Oval || kind_ == ShapeKind::Circle) {
    p.setRenderHint(QPainter::Antialiasing);
    p.drawEllipse(r);
  } else {
    p.drawRect(r);
  }
}

// ---- Image ---------------------------------------------------------------

Image::Image(QWidget* parent) : QWidget(parent) {}

void Image::setPicture(const QPixmap& picture) {
  picture_ = picture;
  if (!stretch_ && !picture_.isNull()) {
    // Device-independent size counts a high-density pixmap in logical pixels. 101 by 50 at zoom
    // 1.5 is 151.5 by 75, rounded to 152 by 75. A null picture leaves the size as it was.
    const QSizeF size = picture_.deviceIndependentSize() * zoom();
    resize(QSize(int(std::lround(size.width())), int(std::lround(size.height()))));
  }
  update();
}

void Image::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter p(this);
  // At zoom 1 an unstretched picture is drawn at its own size from the corner; at any other zoom
  // it is scaled to fill the widget, as a stretched one is at every zoom.
  if (stretch_ || zoom() != 1) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), picture_);
  } else {
    p.drawPixmap(0, 0, picture_);
  }
}

void Image::mousePressEvent(QMouseEvent* e) { e->accept(); clicks_.press(); }
void Image::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && clicks_.releaseIsClick(rect().contains(e->position().toPoint())))
    emit Click();
}
// An image has no double-click signal; the tracker is told so that the second release does not
// count as another click.
void Image::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); clicks_.doubleClick(); }

// ---- TextBox -------------------------------------------------------------

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  // QLineEdit raises textChanged at once, nested when a slot changes the text, and not
  // when the text is set to what it already holds: exactly the change event we want.
  connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

void TextBox::setBackColor(BgrColor color) { setRole(this, QPalette::Base, color); }
void TextBox::setForeColor(BgrColor color) { setRole(this, QPalette::Text, color); }

void TextBox::fitCaption() {
  // QLineEdit keeps two pixels free on either side of its text and one for the text cursor.
  constexpr int lineEditMargins = 2 * 2 + 1;
  constexpr double smallestPoints = 4;
  const int room = contentsRect().width() - lineEditMargins;
  QFont f = font();
  // Goes down a quarter point at a time: from 9 points, a text that first fits at 8.25 takes three
  // steps. Near 4 points it stops even if the text is still too wide. A font sized in pixels
  // reports -1 points and is not changed.
  while (QFontMetrics(f).horizontalAdvance(text()) > room && f.pointSizeF() > smallestPoints)
    f.setPointSizeF(f.pointSizeF() - 0.25);
  if (f != font()) setFont(f);
  // A text that is still too long then shows its beginning, not its end.
  setCursorPosition(0);
}

void TextBox::mousePressEvent(QMouseEvent* e) {
  clicks_.press();
  QLineEdit::mousePressEvent(e);
}
void TextBox::mouseReleaseEvent(QMouseEvent* e) {
  // QLineEdit handles the release first, so its cursor and selection are up to date when Click is
  // raised.
  QLineEdit::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && clicks_.releaseIsClick(rect().contains(e->position().toPoint())))
    emit Click();
}

// ---- Frame ---------------------------------------------------------------

Frame::Frame(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

void Frame::setBackColor(BgrColor color) {
  if (color == noColor) return;
  setAutoFillBackground(true);
  setRole(this, QPalette::Window, color);
}

void Frame::mousePressEvent(QMouseEvent* e) { e->accept(); clicks_.press(); }
void Frame::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && clicks_.releaseIsClick(rect().contains(e->position().toPoint())))
    emit Click();
}
void Frame::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); clicks_.doubleClick(); }

// ---- Button --------------------------------------------------------------

Button::Button(QWidget* parent) : QPushButton(parent) {
  // Without tracking, Qt sends move events only while a mouse button is held, and MouseMove would
  // miss a pointer that merely passes over.
  setMouseTracking(true);
  // In a dialog, an auto-default button with the focus is pressed by Enter.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, &Button::Click);
}

void Button::setBackColor(BgrColor color) { setRole(this, QPalette::Button, color); }

void Button::fitCaption() {
  constexpr double smallestPoints = 2;
  // The style's room around a push button's caption.
  const int room = width() - 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
  // A caption may hold several lines, and the longest decides: lines of 40 and 70 pixels need 70,
  // where measuring the whole text at once would not give that.
  const auto widest = [this](const QFont& f) {
    int most = 0;
    for (const QString& line : text().split(u'\n')) most = std::max(most, QFontMetrics(f).horizontalAdvance(line));
    return most;
  };
  QFont f = font();
  while (widest(f) > room && f.pointSizeF() > smallestPoints) f.setPointSizeF(f.pointSizeF() - 0.25);
  if (f != font()) setFont(f);
}

void Button::mouseMoveEvent(QMouseEvent* e) {
  QPushButton::mouseMoveEvent(e);
  emit MouseMove();
}

// ---- CheckBox ------------------------------------------------------------

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
  // toggled comes for a change made in code by setChecked as well as for the user's, and not when
  // the state stays the same.
  connect(this, &QCheckBox::toggled, this, &CheckBox::Click);
}

void CheckBox::setBackColor(BgrColor color) {
  if (color == noColor) return;
  setAutoFillBackground(true);
  setRole(this, QPalette::Window, color);
}
void CheckBox::setForeColor(BgrColor color) { setRole(this, QPalette::WindowText, color); }

// ---- Focus ---------------------------------------------------------------

bool giveFocus(QWidget* control) {
  // isVisibleTo asks whether the control would show once its window does, so focus can be given
  // before the window is on the screen. The result says that focus was asked for, not that the
  // control has it already.
  if (!control || !control->isEnabled() || !control->isVisibleTo(control->window())) return false;
  control->setFocus(Qt::OtherFocusReason);
  return true;
}

// ---- Timer ---------------------------------------------------------------

Timer::Timer(QObject* parent) : QObject(parent) {
  connect(&timer_, &QTimer::timeout, this, &Timer::Tick);
}

void Timer::setEnabled(bool on) { enabled_ = on; apply(); }
void Timer::setInterval(int ms) { interval_ = ms; apply(); }

// The timer runs only when it is enabled and the interval is above 0, so the setters may be called
// in either order. Setting the same values again does not disturb the running period, but a new
// interval starts a full one: changing 1000 to 500 after 300 ms puts the next Tick 500 ms later.
void Timer::apply() {
  if (enabled_ && interval_ > 0) {
    if (!timer_.isActive() || timer_.interval() != interval_) timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

}  // namespace tk
