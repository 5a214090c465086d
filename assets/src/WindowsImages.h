#pragma once
// Small writers for the Windows picture files the program reads: BMP (24-bit, and 8- and
// 4-bit with a palette), ICO and CUR. Qt writes no cursor files and no hot spots, and its
// BMP writer cannot write a 4-bit palette bitmap, so these are our own.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <optional>
#include <vector>

namespace pictures {

// A bitmap file of `image`: 24-bit colour when `bits` is 24; for 8 or 4, the image must be
// Format_Indexed8 with at most 256 or 16 colours in its colour table.
QByteArray bmpFile(const QImage& image, int bits);

// An icon file holding one 32-bit image (with its alpha and a matching mask) per entry, or a
// cursor file when `hotSpot` is given; every entry of a cursor gets the same hot spot.
QByteArray iconFile(const std::vector<QImage>& images, std::optional<QPoint> hotSpot = {});

}  // namespace pictures
