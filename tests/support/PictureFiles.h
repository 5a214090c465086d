#pragma once
// Picture and pointer files made by a test, so that it can tell which file a window read:
// each one gets its own size, colour or hot spot.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

// A Windows cursor file (.cur) holding `image` (at most 255x255) with the given hot spot.
QByteArray cursorFile(const QImage& image, QPoint hotSpot);

// A picture of one colour.
QImage solidImage(QSize size, QColor colour);
