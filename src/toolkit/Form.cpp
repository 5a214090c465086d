#include "toolkit/Form.h"

#include "media/HeapTrim.h"
#include "platform/ControlBox.h"
#include "platform/TaskBar.h"
#include "platform/WindowKeeper.h"
#include "toolkit/ControlTable.h"
#include "toolkit/Keys.h"
#include "toolkit/ScreenWatch.h"
#include "toolkit/Zoom.h"

#include <QCloseEvent>
#include <cmath>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tk {

// Sits on the form's native window, which gets each key press before it picks the control
// with the focus: whatever focus the KeyDown handler leaves is where the key then goes.
class KeyWatcher : public QObject {
 public:
  explicit KeyWatcher(Form* form) : QObject(form), form_(form) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && form_->keyPreview_) {
      const auto* key = static_cast<QKeyEvent*>(e);
      emit form_->KeyDown(keyCode(*key), shiftState(key->modifiers()));
    }
    return false;
  }

 private:
  Form* form_;
};

// At a device-pixel ratio above 1 a press on a device pixel comes at a fractional place,
// which Qt rounds to the nearest logical pixel when it picks the control: the right and bottom
// device pixels of a control would belong to the next one. Each device pixel belongs to the
// logical pixel it is drawn for, so the place is rounded down, before Qt picks the control.
class PixelExactMouse : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: break;
      default: return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(e);
    const QPointF at = mouse->position();
    const QPointF exact(std::floor(at.x()), std::floor(at.y()));
    if (exact == at) return false;
    const QPointF global = mouse->globalPosition();
    QMouseEvent copy(mouse->type(), exact, exact, QPointF(std::floor(global.x()), std::floor(global.y())),
                     mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    copy.setTimestamp(mouse->timestamp());
    QCoreApplication::sendEvent(watched, &copy);
    e->setAccepted(copy.isAccepted());
    return true;
  }
};

namespace {

// What a window's frame adds when the window system has not told us yet (or draws none):
// a thin border and a title bar.
constexpr QMargins assumedFrame(4, 24, 4, 4);

}  // namespace

QSize screenTwips() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize px = screen ? screen->geometry().size() : QSize(800, 600);
  return QSize(toTwips(px.width()), toTwips(px.height()));
}

QRect Form::screenGeometry() const {
  const QScreen* s = screen();
  if (!s) s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 800, 600);
}

FormWatch& FormWatch::instance() {
  static FormWatch watch;
  return watch;
}

// ---- ClientArea ----------------------------------------------------------

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

QRect ClientArea::designArea() const {
  const QSize design = zoomedDesign();
  QRect area = rect();
  if (origin_.x() > 0) area = QRect(origin_.x(), area.top(), design.width(), area.height());
  if (origin_.y() > 0) area = QRect(area.left(), origin_.y(), area.width(), design.height());
  return area;
}

QRect ClientArea::placeFor(int left, int top, int width, int height) const {
  return zoomedRect(left, top, width, height).translated(origin_);
}

QPoint ClientArea::toDesignTwips(QPointF pixel) const {
  const QPoint p = pixel.toPoint() - origin_;
  const double z = zoom();
  if (z == 1) return QPoint(toTwips(p.x()), toTwips(p.y()));
  return QPoint(int(std::lround(p.x() * twipsPerPixel / z)), int(std::lround(p.y() * twipsPerPixel / z)));
}

QPointF ClientArea::fromDesignTwips(QPoint twips) const {
  const double scale = zoom() / twipsPerPixel;
  return QPointF(origin_) + QPointF(twips) * scale;
}

// At zoom 1 the design stays at the corner, as it was drawn: a larger window shows more
// of its background to the right and below.
void ClientArea::followSize() {
  QPoint origin;
  if (zoom() != 1) {
    const QSize design = zoomedDesign();
    origin = QPoint(std::max(0, (width() - design.width()) / 2), std::max(0, (height() - design.height()) / 2));
  }
  if (origin == origin_) return;
  const QPoint shift = origin - origin_;
  origin_ = origin;
  for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    control->move(control->pos() + shift);
  emit DesignMoved();
}

// Every control stands where the present zoom puts it from the new origin: nothing is moved
// by a shift from the old one.
void ClientArea::relayout() {
  const QSize design = zoomedDesign();
  origin_ = zoom() == 1 ? QPoint()
                        : QPoint(std::max(0, (width() - design.width()) / 2), std::max(0, (height() - design.height()) / 2));
  relayoutControls(this);
  emit DesignMoved();
}

void ClientArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  followSize();
}

QPoint ClientArea::twipsAt(const QMouseEvent* e) const { return toDesignTwips(e->position()); }

void ClientArea::mousePressEvent(QMouseEvent* e) {
  const QPoint t = twipsAt(e);
  emit MouseDown(e->buttons(), t.x(), t.y());
}

void ClientArea::mouseMoveEvent(QMouseEvent* e) {
  const QPoint t = twipsAt(e);
  emit MouseMove(e->buttons(), t.x(), t.y());
}

void ClientArea::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint t = twipsAt(e);
  emit MouseUp(e->buttons(), t.x(), t.y());
  const bool wasDouble = afterDouble_;
  afterDouble_ = false;
  if (e->button() == Qt::LeftButton && !wasDouble && rect().contains(e->position().toPoint()))
    emit Click();
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* e) {
  afterDouble_ = true;
  const QPoint t = twipsAt(e);
  emit MouseDown(e->buttons(), t.x(), t.y());
}

// ---- Form ----------------------------------------------------------------

Form::Form(ClientArea* client) : client_(client ? client : new ClientArea) {
  setCentralWidget(client_);
  outer_ = size();
  laidOutAt_ = zoom();
  connect(&ScreenWatch::instance(), &ScreenWatch::ScreensChanged, this, &Form::followScreens);
}

Form::~Form() {
  if (detach_) detach_();
}

void Form::setBackColor(BgrColor color) {
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, toColor(color));
  client_->setPalette(p);
}

void Form::setFixedNoControlBox() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  fixedBorder_ = true;
  noTaskBarButton_ = true;
}

void Form::setKeyPreview(bool on) {
  keyPreview_ = on;
  if (on && !keyWatcher_) keyWatcher_ = new KeyWatcher(this);
  watchKeys();
}

// The native window comes and goes with showing and with changes of the window flags.
void Form::watchKeys() {
  if (!windowHandle()) return;
  if (keyWatcher_) windowHandle()->installEventFilter(keyWatcher_);
  if (!pixelExactMouse_) pixelExactMouse_ = new PixelExactMouse(this);
  windowHandle()->installEventFilter(pixelExactMouse_);
}

// Show comes when the native window exists but is not mapped yet: the moment to ask the
// window manager for what holds from the mapping on.
bool Form::event(QEvent* e) {
  if (e->type() == QEvent::Show || e->type() == QEvent::WinIdChange) watchKeys();
  if (e->type() == QEvent::Show && noTaskBarButton_) platform::keepOffTaskBar(windowHandle());
  if (e->type() == QEvent::Show && fixedBorder_) {
    platform::removeControlBox(windowHandle());
    ScreenWatch::instance().follow(windowHandle());
    // A window without a frame covers its screen: it is kept there, in front, until hidden.
    platform::keepWindow(windowHandle());
  }
  if (e->type() == QEvent::Hide && fixedBorder_) platform::releaseWindow(windowHandle());
  if (e->type() == QEvent::Show && sizeGranted_ && frameGeometry().size() != outer_) applyOuterSize();
  const bool handled = QMainWindow::event(e);
  if (e->type() == QEvent::Show || e->type() == QEvent::Hide) emit FormWatch::instance().ShownOrHidden(this);
  if (e->type() == QEvent::Hide) releaseLater();
  return handled;
}

// A hidden window needs neither its native window nor the back buffer that goes with it, as
// large as the screen. They go once the event loop runs, so that a window hidden and shown
// again in one handler keeps them; showing the window makes new ones. The window itself,
// its controls and their state stay: it is still loaded. (A minimised window stays visible.)
void Form::releaseLater() {
  QTimer::singleShot(0, this, [this] {
    if (isVisible() || unloading_ || !windowHandle()) return;
    destroy();
    // The style keeps pictures of the window's buttons drawn at its size (megabytes each on
    // a big screen); a shown window draws its own again.
    QPixmapCache::clear();
    media::giveBackFreedHeap();
  });
}

QMargins Form::frame() const {
  if (isVisible()) {
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QMargins real(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (!real.isNull()) return real;
  }
  return QMargins();
}

// Before the window system has the window, the granted size is what we cut it to.
int Form::Width() const { return toTwips(isVisible() ? frameGeometry().width() : outer_.width()); }
int Form::Height() const { return toTwips(isVisible() ? frameGeometry().height() : outer_.height()); }
// A hidden window, whose native window may be gone, is where it was last placed.
int Form::Left() const {
  if (!isVisible() && placed_) return toTwips(place_.x());
  return toTwips(frameGeometry().left() - screenGeometry().left());
}
int Form::Top() const {
  if (!isVisible() && placed_) return toTwips(place_.y());
  return toTwips(frameGeometry().top() - screenGeometry().top());
}

// A full-screen window gets exactly its screen: a window larger than that hangs off the
// screen's edges, and a Wayland compositor ends a client whose full-screen surface exceeds
// the output. Any other window may have the screen and its frame.
QSize Form::largestSize() const {
  const QSize screen = screenGeometry().size();
  if (fixedBorder_) return screen;
  return screen.grownBy(assumedFrame);
}

void Form::setSize(double widthTwips, double heightTwips) {
  const QSize most = largestSize();
  const auto cut = [](double twips, int max) {
    const double px = twips / twipsPerPixel;
    if (!(px > 1)) return 1;  // also catches NaN
    return px > max ? max : int(px);
  };
  outer_ = QSize(cut(widthTwips, most.width()), cut(heightTwips, most.height()));
  sizeGranted_ = true;
  applyOuterSize();
}

// The frame is known only once the window system has the window: until then the window
// itself gets the granted size, and showing it gives the frame its share.
void Form::applyOuterSize() {
  const QMargins m = frame();
  const QSize inner(std::max(1, outer_.width() - m.left() - m.right()),
                    std::max(1, outer_.height() - m.top() - m.bottom()));
  if (!fixedBorder_)
    resize(inner);
  else if (minimumSize() != inner || maximumSize() != inner)
    setFixedSize(inner);
  // Lay the client area out at once, so that a load handler can read its size back.
  if (layout()) layout()->activate();
}

// Places are measured from the window's screen's top-left corner.
void Form::setPlace(int leftTwips, int topTwips) {
  place_ = QPoint(toPixels(leftTwips), toPixels(topTwips));
  placed_ = true;
  move(screenGeometry().topLeft() + place_);
}

void Form::setDesignGeometry(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
  fit_ = Fit::Design;
  placed_ = false;
  designGeometry_ = QRect(leftTwips, topTwips, widthTwips, heightTwips);
  if (zoom() == 1) {
    setGeometry(twipsRect(leftTwips, topTwips, widthTwips, heightTwips));
    return;
  }
  const QSize size = zoomedRect(0, 0, widthTwips, heightTwips).size();
  const QScreen* screen = this->screen();
  const QRect free = screen ? screen->availableGeometry() : QRect(QPoint(), size);
  const QSize outer = size.grownBy(assumedFrame);
  const QPoint corner(free.left() + std::max(0, (free.width() - outer.width()) / 2) + assumedFrame.left(),
                      free.top() + std::max(0, (free.height() - outer.height()) / 2) + assumedFrame.top());
  setGeometry(QRect(corner, size));
}

void Form::fillScreen() {
  fit_ = Fit::Screen;
  const QSize px = screenGeometry().size();
  const QSize screen(toTwips(px.width()), toTwips(px.height()));
  // Computed in single precision, as the windows' design asks.
  setSize(float(screen.width()) * 100.0f, float(screen.height()) * 100.0f);
  setPlace((screen.width() - Width()) / 2, (screen.height() - Height()) / 2);
}

void Form::followScreens() {
  if (unloading_) return;
  QScreen* main = ScreenWatch::instance().mainScreen();
  if (main && screen() != main) setScreen(main);
  if (fit_ == Fit::Screen) fillScreen();
  if (fit_ == Fit::Design)
    setDesignGeometry(designGeometry_.left(), designGeometry_.top(), designGeometry_.width(), designGeometry_.height());
  if (layout()) layout()->activate();
  if (laidOutAt_ != zoom()) {
    laidOutAt_ = zoom();
    client_->relayout();
  } else {
    client_->followSize();
  }
  screensFollowed();
}

// A window goes only by the program's own steps (unload()), never by a close, whoever asks
// for it: the window manager's close button or shortcut, a close message from another
// program, a compositor's close (an overview's click, `swaymsg kill`). Qt's wayland plugin
// passes the compositor's request on as QWindow::close(), the very call the program would
// make itself, so a close cannot be told apart by where it seems to come from: none is
// granted, and unload() asks for none.
void Form::closeEvent(QCloseEvent* e) { e->ignore(); }

// Nothing may minimise a window of ours (the window manager's "show the desktop" key, a
// minimise message from another program): it comes back at once, and the window that was
// in front before is brought to the front again.
void Form::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) lastActive() = this;
  if (e->type() != QEvent::WindowStateChange || !isMinimized() || restoring_) return;
  restoring_ = true;
  QTimer::singleShot(0, this, [this] {
    restoring_ = false;
    if (!isVisible() || !isMinimized()) return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    Form* front = lastActive() ? lastActive().data() : this;
    if (front->isVisible() && !front->isMinimized()) {
      front->raise();
      front->activateWindow();
    }
  });
}

QPointer<Form>& Form::lastActive() {
  static QPointer<Form> form;
  return form;
}

void Form::load() { Form_Load(); }

void Form::unload() {
  if (unloading_) return;
  unloading_ = true;
  Form_Unload();
  if (detach_) detach_();
  detach_ = nullptr;
  hide();
  deleteLater();
}

}  // namespace tk
