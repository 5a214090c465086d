#include "support/PictureFiles.h"

#include <QtEndian>

QImage solidImage(QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

QByteArray cursorFile(const QImage& source, QPoint hotSpot) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  QByteArray out;
  const auto u8 = [&](int x) { out.append(char(x)); };
  const auto u16 = [&](quint16 x) { char b[2]; qToLittleEndian(x, b); out.append(b, 2); };
  const auto u32 = [&](quint32 x) { char b[4]; qToLittleEndian(x, b); out.append(b, 4); };
  const int maskStride = ((w + 31) / 32) * 4;
  const quint32 dataSize = quint32(40 + w * h * 4 + maskStride * h);
  // Directory: reserved, type 2 (cursor), one entry.
  u16(0); u16(2); u16(1);
  u8(w); u8(h); u8(0); u8(0);
  u16(quint16(hotSpot.x())); u16(quint16(hotSpot.y()));
  u32(dataSize); u32(22);
  // The image: a bottom-up 32-bit bitmap of twice the height (colour, then the AND mask).
  u32(40); u32(quint32(w)); u32(quint32(2 * h)); u16(1); u16(32); u32(0);
  u32(quint32(w * h * 4 + maskStride * h)); u32(0); u32(0); u32(0); u32(0);
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      u8(qBlue(line[x])); u8(qGreen(line[x])); u8(qRed(line[x])); u8(qAlpha(line[x]));
    }
  }
  out.append(QByteArray(maskStride * h, '\0'));  // every pixel opaque
  return out;
}
