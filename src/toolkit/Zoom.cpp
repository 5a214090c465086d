/*
 * Keeps one zoom factor for the program and scales design lengths with it. The first zoom() call
 * decides the factor, from the environment or else the primary screen, and later calls reuse it.
 * setZoom and followScreenSize replace it, but a fixed factor no longer follows the screen.
 */
#include "toolkit/Zoom.h"

#include "toolkit/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cmath>

namespace tk {

namespace {

// Beyond these a request is no zoom a person means.
constexpr double leastZoom = 0.25;
constexpr double mostZoom = 16;

double chosenZoom = 0;  // 0: not decided yet
bool fixedZoom = false;  // chosen by the command line or the environment

bool acceptable(double factor) { return factor >= leastZoom && factor <= mostZoom; }

double screenZoom() {
  const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
  if (!screen) return 1;
  return zoomFor(screen->geometry().size());
}

}  // namespace

double zoom() {
  if (chosenZoom == 0) {
    bool ok = false;
    const double fromEnvironment = qEnvironmentVariable("TIKKO_ZOOM").toDouble(&ok);
    fixedZoom = ok && acceptable(fromEnvironment);
    chosenZoom = fixedZoom ? fromEnvironment : screenZoom();
  }
  return chosenZoom;
}

void setZoom(double factor) {
  if (!acceptable(factor)) return;
  // Set before the first zoom() call, this leaves TIKKO_ZOOM unread, so the command line wins.
  chosenZoom = factor;
  fixedZoom = true;
}

double zoomFor(QSize size) {
  // 1920x1080 gives min(3, 2.25) = 2.25; a result out of range is clamped, not refused.
  const double factor = std::min(double(size.width()) / designPixels.width(),
                                 double(size.height()) / designPixels.height());
  if (acceptable(factor)) return factor;
  return factor > mostZoom ? mostZoom : leastZoom;
}

bool followScreenSize(QSize size) {
  // zoom() must run before the test: it may read the environment and set fixedZoom.
  const double before = zoom();
  if (fixedZoom) return false;
  chosenZoom = zoomFor(size);
  return chosenZoom != before;
}

double grownUpScale(double devicePixelRatio) {
  if (devicePixelRatio > 1) return 1;
  return std::max(1.0, zoom() / 2);
}

bool takeZoomArgument(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (!argument.startsWith(QLatin1String("--zoom="))) continue;
    bool ok = false;
    const double factor = argument.mid(7).toDouble(&ok);
    // A refused value does not end the search; a later --zoom= can still be taken.
    if (ok && acceptable(factor)) {
      setZoom(factor);
      return true;
    }
  }
  return false;
}

int zoomed(int twips) {
  const double z = zoom();
  if (z == 1) return toPixels(twips);
  return int(std::lround(z * twips / twipsPerPixel));
}

QRect zoomedRect(int left, int top, int width, int height) {
  if (zoom() == 1) return twipsRect(left, top, width, height);
  const int x0 = zoomed(left);
  const int y0 = zoomed(top);
  // QRect's corners are inclusive, hence the - 1. At zoom 1.5, neighbours 15 twips wide from 0
  // have edges 0, 2 and 3, so they are 2 and 1 pixels wide.
  return QRect(QPoint(x0, y0), QPoint(zoomed(left + width) - 1, zoomed(top + height) - 1));
}

int zoomedWidth(int pixels) {
  return std::max(1, int(std::lround(zoom() * pixels)));
}

QSize zoomedDesign() {
  return QSize(zoomed(toTwips(designPixels.width())), zoomed(toTwips(designPixels.height())));
}

}  // namespace tk
