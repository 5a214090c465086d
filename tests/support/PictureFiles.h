#pragma once
// Picture and pointer files made by a test, so that it can tell which file a window read:
// each one gets its own size, colour or hot spot. The one icon and cursor writer.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>

// `image` in a format Qt writes ("BMP", "PNG", "ICO", ...).
QByteArray pictureBytes(const QImage& image, const char* format);

// An icon file (.ico) holding one image of each size (each at most 256x256).
QByteArray iconFile(const QList<QImage>& images);

// A cursor file (.cur): the layout of an icon file holding `image`, type 2, with the hot
// spot where an icon keeps its planes and bit count.
QByteArray cursorFile(const QImage& image, QPoint hotSpot);

// A picture of one colour.
QImage solidImage(QSize size, QColor colour);
