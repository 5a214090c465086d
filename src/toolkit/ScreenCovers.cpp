/*
 * Lays a plain coloured, frameless window over each screen other than the main one, and builds the
 * set anew whenever the screens change.
 */
#include "toolkit/ScreenCovers.h"

#include "platform/ControlBox.h"
#include "platform/TaskBar.h"
#include "toolkit/ScreenWatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tk {

namespace {

// Takes every click and key and does nothing with them.
class Cover : public QWidget {
 public:
  Cover(QScreen* screen, QColor colour)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("ScreenCover"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setAutoFillBackground(true);
    setScreen(screen);
    setGeometry(screen->geometry());
  }

 protected:
  // The native window handle does not exist yet in the constructor; by the time Show arrives it
  // does, so the platform calls wait for it.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Show) {
      platform::keepOffTaskBar(windowHandle());
      platform::removeControlBox(windowHandle());
    }
    return QWidget::event(e);
  }
};

}  // namespace

ScreenCovers::ScreenCovers(QColor colour) : colour_(colour) {
  connect(&ScreenWatch::instance(), &ScreenWatch::ScreensChanged, this, &ScreenCovers::cover);
  cover();
}

ScreenCovers::~ScreenCovers() = default;

// Old covers are destroyed first, so none stays behind for a screen that has gone or changed its
// geometry. With the main screen alone, the list ends empty.
void ScreenCovers::cover() {
  covers_.clear();
  const QScreen* main = ScreenWatch::instance().mainScreen();
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen == main) continue;
    covers_.push_back(std::make_unique<Cover>(screen, colour_));
    covers_.back()->show();
  }
}

}  // namespace tk
