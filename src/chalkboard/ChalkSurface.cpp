#include "chalkboard/ChalkSurface.h"

#include "toolkit/Zoom.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

ChalkSurface::ChalkSurface(QWidget* parent) : tk::ClientArea(parent) {
  // The image covers the whole area: no background fill under it.
  setAutoFillBackground(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChalkSurface::setBackground(tk::BgrColor color) {
  background_ = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, tk::toColor(color));
  setPalette(p);
  wipe();
}

void ChalkSurface::wipe() {
  if (!isVisible()) {  // a hidden board is made afresh when it shows: it needs no image till then
    image_ = QImage();
    return;
  }
  fitImage();
  image_.fill(tk::toColor(background_));
  update();
}

void ChalkSurface::fitImage() {
  const qreal ratio = devicePixelRatioF();
  const QSize wanted = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
  if (image_.size() == wanted && image_.devicePixelRatio() == ratio) return;
  // A larger board keeps what is drawn; the new part shows the background.
  QImage grown(wanted, QImage::Format_RGB32);
  grown.fill(tk::toColor(background_));
  if (!image_.isNull()) {
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
  }
  grown.setDevicePixelRatio(ratio);
  image_ = grown;
}

void ChalkSurface::dot(QPoint centre) {
  if (image_.isNull()) fitImage();
  const qreal ratio = image_.devicePixelRatio();
  const int width = std::max(1, int(drawWidth_ * tk::zoom() * ratio + 0.5));
  // Twips from a pointer's pixel come back to within a few hundredths of that pixel.
  constexpr double backToPixel = 0.25;
  const QPointF at = fromDesignTwips(centre) * ratio;
  const QPoint c(int(std::floor(at.x() + backToPixel)), int(std::floor(at.y() + backToPixel)));
  // The box of `width` pixels centred on the pointer's pixel (odd widths exactly, even
  // widths half a pixel up and left); a pixel belongs to the dot when its centre lies in
  // the circle inscribed in the box.
  const QRect box(c.x() - width / 2, c.y() - width / 2, width, width);
  const QRect clipped = box.intersected(image_.rect());
  if (clipped.isEmpty()) return;
  const double cx = box.left() + width / 2.0;
  const double cy = box.top() + width / 2.0;
  const double r2 = (width / 2.0) * (width / 2.0);
  const QRgb colour = tk::toRgb(drawColor_);
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    const double dy = y + 0.5 - cy;
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      const double dx = x + 0.5 - cx;
      if (dx * dx + dy * dy <= r2) line[x] = colour;
    }
  }
  const QRectF logical(clipped.left() / ratio, clipped.top() / ratio, clipped.width() / ratio,
                       clipped.height() / ratio);
  update(logical.toAlignedRect());
}

void ChalkSurface::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect area = e->rect();
  if (image_.isNull()) {
    p.fillRect(area, tk::toColor(background_));
    return;
  }
  const qreal ratio = image_.devicePixelRatio();
  const QRectF source(area.left() * ratio, area.top() * ratio, area.width() * ratio,
                      area.height() * ratio);
  p.drawImage(QRectF(area), image_, source);
}

void ChalkSurface::resizeEvent(QResizeEvent* e) {
  tk::ClientArea::resizeEvent(e);
  if (!image_.isNull()) fitImage();  // a hidden board has none; it is made at the first show or dot
}

void ChalkSurface::hideEvent(QHideEvent* e) {
  tk::ClientArea::hideEvent(e);
  image_ = QImage();  // shown again, the board is wiped anyway
}

void ChalkSurface::showEvent(QShowEvent* e) {
  tk::ClientArea::showEvent(e);
  wipe();
}
