#include "toolkit/ScreenWatch.h"

#include "toolkit/Zoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tk {

ScreenWatch& ScreenWatch::instance() {
  static ScreenWatch* watch = new ScreenWatch;  // lives as long as the application
  return *watch;
}

ScreenWatch::ScreenWatch() : QObject(qGuiApp) {
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    watch(screen);
    changeLater();
  });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenWatch::changeLater);
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenWatch::changeLater);
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
}

// A change of the ratio comes with one of the dots per inch.
void ScreenWatch::watch(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, &ScreenWatch::changeLater);
  connect(screen, &QScreen::availableGeometryChanged, this, &ScreenWatch::changeLater);
  connect(screen, &QScreen::logicalDotsPerInchChanged, this, &ScreenWatch::changeLater);
  connect(screen, &QScreen::physicalDotsPerInchChanged, this, &ScreenWatch::changeLater);
}

QScreen* ScreenWatch::mainScreen() const {
  if (main_ && QGuiApplication::screens().contains(main_.data())) return main_.data();
  return QGuiApplication::primaryScreen();
}

void ScreenWatch::follow(QWindow* window) {
  if (!window) return;
  // Connected once a native window: a window made anew connects again.
  if (!window->property("tk.followed").toBool()) {
    window->setProperty("tk.followed", true);
    connect(window, &QWindow::screenChanged, this, [this, window](QScreen* screen) {
      if (!window->isVisible() || !screen) return;
      main_ = screen;
      changeLater();
    });
  }
  if (window->screen() && window->screen() != mainScreen()) {
    main_ = window->screen();
    changeLater();
  }
}

// A change of modes raises several signals in a row: the windows follow once, after the last.
void ScreenWatch::changeLater() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, &ScreenWatch::change);
}

void ScreenWatch::change() {
  pending_ = false;
  if (const QScreen* main = mainScreen()) followScreenSize(main->geometry().size());
  emit ScreensChanged();
}

}  // namespace tk
