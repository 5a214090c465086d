#include "Teddy.h"

#include <QPainterPath>
#include <QTransform>
#include <cmath>

namespace pictures {

namespace {

// The bear is laid out on a 100x100 grid; the outline is a little over 3 units wide, so that
// it is still one whole pixel when the bear is only 32 pixels tall.
constexpr qreal outlineWidth = 3.2;

QPainterPath ellipse(QPointF centre, qreal rx, qreal ry, qreal degrees = 0) {
  QPainterPath path;
  path.addEllipse(QPointF(0, 0), rx, ry);
  return QTransform().translate(centre.x(), centre.y()).rotate(degrees).map(path);
}

void fillOutlined(QPainter& p, const QPainterPath& path, const QColor& fill, const Fur& fur,
                  qreal width = outlineWidth) {
  p.setPen(QPen(fur.line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(path);
}

void fill(QPainter& p, const QPainterPath& path, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
}

void stroke(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// An arm from the shoulder to the paw, as a long rounded blob.
QPainterPath arm(QPointF shoulder, QPointF paw, qreal thickness = 8.5) {
  const QPointF mid = (shoulder + paw) / 2;
  const QPointF d = paw - shoulder;
  const qreal length = std::hypot(d.x(), d.y());
  const qreal degrees = std::atan2(d.y(), d.x()) * 180 / M_PI;
  return ellipse(mid, length / 2 + thickness * 0.9, thickness, degrees);
}

void eye(QPainter& p, QPointF at, qreal r, const Fur& fur, bool wide, bool small) {
  if (wide || fur.darkFur) fillOutlined(p, ellipse(at, r * 1.45, r * 1.55), Qt::white, fur, 1.6);
  fill(p, ellipse(at, r, r * 1.1), fur.darkFur ? QColor(0, 0, 0) : fur.line.darker(140));
  if (!small) fill(p, ellipse(at + QPointF(-r * 0.35, -r * 0.4), r * 0.38, r * 0.38), Qt::white);
}

// `small`: the bear is drawn only a few dozen pixels tall, where fine lines turn to mud;
// the face then keeps only bold eyes, nose and mouth.
void face(QPainter& p, const Fur& fur, Pose pose, bool small) {
  const bool surprised = pose == Pose::OhOh;
  // Cheeks, muzzle and nose.
  QColor cheek = fur.inner;
  cheek.setAlpha(150);
  if (!small) {
    fill(p, ellipse({31.5, 45}, 5.5, 3.6), cheek);
    fill(p, ellipse({68.5, 45}, 5.5, 3.6), cheek);
    fillOutlined(p, ellipse({50, 47.5}, 14, 10.5), fur.light, fur, 2.2);
  } else {
    fill(p, ellipse({50, 47.5}, 14, 10.5), fur.light);
  }
  fill(p, ellipse({50, 42.5}, small ? 7 : 5.8, small ? 5 : 4.2), fur.line);
  if (!small) fill(p, ellipse({48.4, 41.3}, 1.8, 1.1), QColor(255, 255, 255, 170));
  const qreal eyeSize = small ? 4.8 : surprised ? 3.3 : 3.8;
  eye(p, {39, 32.5}, eyeSize, fur, surprised && !small, small);
  eye(p, {61, 32.5}, eyeSize, fur, surprised && !small, small);

  QPainterPath mouth;
  if (surprised) {
    // Raised brows and a small round "oh".
    QPainterPath brows;
    brows.moveTo(34, 24.5);
    brows.quadTo(39, 20, 44, 23.5);
    brows.moveTo(56, 23.5);
    brows.quadTo(61, 20, 66, 24.5);
    stroke(p, brows, fur.line, small ? 3.2 : 2.2);
    fillOutlined(p, ellipse({50, 52.5}, small ? 4.2 : 3.4, small ? 4.6 : 3.9), fur.line.darker(120), fur, 1.2);
    return;
  }
  mouth.moveTo(50, 46.5);
  mouth.lineTo(50, 50);
  if (pose == Pose::Waving) {
    // A wide open smile.
    QPainterPath open;
    open.moveTo(42.5, 50.5);
    open.quadTo(50, 58.5, 57.5, 50.5);
    open.closeSubpath();
    fillOutlined(p, open, QColor(200, 70, 80), fur, 1.8);
    stroke(p, mouth, fur.line, 2.0);
    return;
  }
  if (small) {
    QPainterPath smile;
    smile.moveTo(43, 51);
    smile.quadTo(50, 57, 57, 51);
    stroke(p, smile, fur.line, 3.2);
    return;
  }
  mouth.moveTo(43.5, 49.5);
  mouth.quadTo(47, 53, 50, 50);
  mouth.quadTo(53, 53, 56.5, 49.5);
  stroke(p, mouth, fur.line, 2.2);
}

}  // namespace

void drawTeddy(QPainter& p, const QRectF& box, const Teddy& t) {
  const Fur& fur = t.fur;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const qreal scale = std::min(box.width(), box.height()) / 100.0;
  p.translate(box.center() - QPointF(50 * scale, 50 * scale));
  p.scale(scale, scale);

  // Ears behind the head.
  for (const qreal x : {27.0, 73.0}) {
    fillOutlined(p, ellipse({x, 19}, 12, 12), fur.fur, fur);
    fill(p, ellipse({x, 20}, 6.5, 6.5), fur.inner);
  }
  // Feet, body and belly.
  for (const qreal x : {33.0, 67.0}) {
    fillOutlined(p, ellipse({x, 88}, 13, 9.5), fur.fur, fur);
    fill(p, ellipse({x, 89}, 7.5, 5.5), fur.light);
  }
  fillOutlined(p, ellipse({50, 71}, 24, 22), fur.fur, fur);
  fill(p, ellipse({50, 75}, 14, 13.5), fur.light);

  const QPainterPath leftDown = arm({31, 58}, {21, 80});
  const QPainterPath rightDown = arm({69, 58}, {79, 80});
  switch (t.pose) {
    case Pose::Sitting:
      fillOutlined(p, leftDown, fur.fur, fur);
      fillOutlined(p, rightDown, fur.fur, fur);
      break;
    case Pose::Waving: {
      fillOutlined(p, leftDown, fur.fur, fur);
      fillOutlined(p, arm({68, 60}, {87, 27}), fur.fur, fur);
      if (box.width() >= 48) {
        QPainterPath wave;  // little lines that show the paw moving
        wave.moveTo(93, 13);
        wave.quadTo(98, 20, 96, 28);
        wave.moveTo(79, 10);
        wave.quadTo(83, 5, 89, 5);
        stroke(p, wave, fur.line, 2.4);
      }
      break;
    }
    case Pose::OhOh:
    case Pose::Pointing:
      fillOutlined(p, rightDown, fur.fur, fur);
      break;
  }

  // Head and face.
  fillOutlined(p, ellipse({50, 38}, 27, 25), fur.fur, fur);
  face(p, fur, t.pose, box.width() < 48);

  if (t.pose == Pose::OhOh) {
    // Both paws up at the cheeks.
    fillOutlined(p, arm({31, 63}, {22, 45}), fur.fur, fur);
    fillOutlined(p, arm({69, 63}, {78, 45}), fur.fur, fur);
  }
  if (t.pose == Pose::Pointing) {
    const QPointF paw(15, 46);
    if (t.stickTip) {
      // The stick is as wide on every picture, and its tip lands exactly where asked.
      const QPointF tip = (*t.stickTip - (box.center() - QPointF(50 * scale, 50 * scale))) / scale;
      const qreal width = std::max(2.2, 6.5 * scale) / scale;
      QPainterPath stick;
      stick.moveTo(paw);
      stick.lineTo(tip);
      stroke(p, stick, fur.line, width + 1.6 / scale);
      stroke(p, stick, t.stick, width);
    }
    fillOutlined(p, arm({32, 62}, paw), fur.fur, fur);
  }
  p.restore();
}

}  // namespace pictures
