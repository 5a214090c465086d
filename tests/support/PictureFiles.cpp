/*
 * Makes picture files in memory. pictureBytes has Qt encode one image; iconFile splices several
 * such single-image icons together, and cursorFile patches the header of a one-image icon.
 */
#include "support/PictureFiles.h"

#include <QBuffer>
#include <QtEndian>

QImage solidImage(QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

QByteArray pictureBytes(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Qt writes one image per icon file: the directory entries and the images of several such
// files are joined here into one.
QByteArray iconFile(const QList<QImage>& images) {
  QByteArray header(6, '\0'), entries, data;
  header[2] = 1;
  qToLittleEndian(quint16(images.size()), header.data() + 4);
  // Image data starts after the 6-byte header and 16 bytes per entry: with two images, at 6 + 32 =
  // 38.
  quint32 offset = quint32(6 + 16 * images.size());
  for (const QImage& image : images) {
    const QByteArray single = pictureBytes(image, "ICO");
    QByteArray entry = single.mid(6, 16);
    // The entry keeps its image's offset at byte 12, hence 6 + 12 = 18 in the file.
    const QByteArray body = single.mid(qFromLittleEndian<quint32>(single.constData() + 18));
    qToLittleEndian(quint32(body.size()), entry.data() + 8);
    qToLittleEndian(offset, entry.data() + 12);
    offset += quint32(body.size());
    entries += entry;
    data += body;
  }
  return header + entries + data;
}

QByteArray cursorFile(const QImage& image, QPoint hotSpot) {
  QByteArray bytes = iconFile({image});
  // Type 2 marks a cursor; bytes 10 and 12 are offsets 4 and 6 of the first entry.
  bytes[2] = 2;
  qToLittleEndian(quint16(hotSpot.x()), bytes.data() + 10);
  qToLittleEndian(quint16(hotSpot.y()), bytes.data() + 12);
  return bytes;
}
