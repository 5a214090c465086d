#pragma once
// The program's teddy, drawn with QPainter so that every picture of it, from the 32x32
// pointers to the title, is the same bear.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <optional>

namespace pictures {

struct Fur {
  QColor fur;      // head, ears, body, arms and legs
  QColor light;    // muzzle, belly and paw pads
  QColor line;     // outline, nose, mouth
  QColor inner;    // inside the ears, the cheeks
  bool darkFur;    // eyes get a white ring, or they vanish in the fur
};

inline const Fur brownFur{QColor(196, 132, 70), QColor(241, 212, 165), QColor(84, 48, 20),
                          QColor(236, 150, 130), false};
inline const Fur redFur{QColor(222, 52, 40), QColor(250, 200, 170), QColor(110, 16, 10),
                        QColor(255, 150, 150), false};
inline const Fur whiteFur{QColor(250, 250, 250), QColor(226, 222, 214), QColor(40, 40, 40),
                          QColor(250, 170, 180), false};
inline const Fur blackFur{QColor(38, 38, 38), QColor(120, 120, 120), QColor(0, 0, 0),
                          QColor(200, 110, 120), true};

enum class Pose {
  Sitting,   // arms down, smiling
  OhOh,      // surprised, paws at the cheeks, mouth round
  Waving,    // one arm up, waving hello or goodbye
  Pointing,  // holds a pointer stick out to the top-left
};

struct Teddy {
  Fur fur = brownFur;
  Pose pose = Pose::Sitting;
  QColor stick = QColor(150, 92, 40);  // the pointer stick, when pointing
  std::optional<QPointF> stickTip;     // where the stick ends, in the painter's coordinates
};

// Draws the teddy into `box` (the painter's coordinates); the bear fills a square box.
void drawTeddy(QPainter& p, const QRectF& box, const Teddy& teddy);

}  // namespace pictures
