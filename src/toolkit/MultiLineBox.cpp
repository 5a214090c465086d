#include "toolkit/MultiLineBox.h"

#include "toolkit/ScreenWatch.h"
#include "toolkit/Zoom.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>

namespace tk {

namespace {

// The application's style, with scroll bars as wide as the grown-up parts' scale makes them.
class GrownUpScrollBars : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    if (metric != PM_ScrollBarExtent) return value;
    const QScreen* screen = ScreenWatch::instance().mainScreen();
    return int(value * grownUpScale(screen ? screen->devicePixelRatio() : 1.0) + 0.5);
  }
};

}  // namespace

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  auto* style = new GrownUpScrollBars;
  style->setParent(this);
  verticalScrollBar()->setStyle(style);
  connect(&ScreenWatch::instance(), &ScreenWatch::ScreensChanged, this, &MultiLineBox::followScreens);
}

void MultiLineBox::followScreens() {
  verticalScrollBar()->updateGeometry();
  QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));  // the area lays it out anew
}

void MultiLineBox::setText(const QString& text) {
  text_ = text;
  // The document makes one new line of "\r\n", and of a lone "\r" or "\n".
  setPlainText(text);
}

// The text lies in the viewport, whose mouse events arrive here.
void MultiLineBox::mousePressEvent(QMouseEvent* e) {
  clicks_.press();
  QPlainTextEdit::mousePressEvent(e);
}

void MultiLineBox::mouseReleaseEvent(QMouseEvent* e) {
  QPlainTextEdit::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton &&
      clicks_.releaseIsClick(viewport()->rect().contains(e->position().toPoint())))
    emit Click();
}

}  // namespace tk
