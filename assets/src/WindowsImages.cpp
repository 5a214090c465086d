/*
 * Turns QImages into the bytes of Windows BMP, ICO and CUR files, built in memory and returned to
 * the caller. Both writers make the pixel rows first, because the headers state their sizes, and
 * then append headers and data in file order through Fields. They share the info header, the row
 * padding and the bottom-up row order; icons and cursors add a mask after the pixels.
 */
#include "WindowsImages.h"

#include <QtEndian>

namespace pictures {

namespace {

// Little-endian fields appended one after the other, as Windows lays out its headers.
class Fields {
 public:
  Fields& u8(int v) { bytes_.append(char(v & 0xFF)); return *this; }
  Fields& u16(int v) { char b[2]; qToLittleEndian(quint16(v), b); bytes_.append(b, 2); return *this; }
  Fields& u32(qint64 v) { char b[4]; qToLittleEndian(quint32(v), b); bytes_.append(b, 4); return *this; }
  Fields& raw(const QByteArray& b) { bytes_.append(b); return *this; }
  const QByteArray& bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

// Rows are padded to a multiple of four bytes: 500 pixels at 4 bits are 2000 bits, (2000 + 31) /
// 32 gives 63, so a row takes 252 bytes, of which 250 hold pixels.
int rowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// BITMAPINFOHEADER; an icon's entry states twice its height (colour rows, then the mask).
void infoHeader(Fields& f, int width, int height, int bits, int colours, int imageBytes) {
  f.u32(40).u32(width).u32(height).u16(1).u16(bits).u32(0).u32(imageBytes)
      .u32(2835).u32(2835)  // 72 dpi
      .u32(colours).u32(0);
}

QByteArray pixelRows(const QImage& image, int bits) {
  const int stride = rowBytes(image.width(), bits);
  // The zero fill gives the padding its value and lets the 4-bit branch OR each index into its
  // half of a byte.
  QByteArray rows(stride * image.height(), '\0');
  for (int y = 0; y < image.height(); ++y) {
    // Bitmaps are stored bottom row first.
    char* out = rows.data() + stride * (image.height() - 1 - y);
    for (int x = 0; x < image.width(); ++x) {
      if (bits == 24 || bits == 32) {
        const QRgb c = image.pixel(x, y);
        const int at = x * (bits / 8);
        out[at] = char(qBlue(c));
        out[at + 1] = char(qGreen(c));
        out[at + 2] = char(qRed(c));
        if (bits == 32) out[at + 3] = char(qAlpha(c));
      } else if (bits == 8) {
        out[x] = char(image.pixelIndex(x, y));
      } else {
        const int index = image.pixelIndex(x, y) & 0x0F;
        // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
        out[x / 2] = char(out[x / 2] | (x % 2 ? index : index << 4));
      }
    }
  }
  return rows;
}

QByteArray palette(const QImage& image, int bits) {
  QByteArray table;
  const QList<QRgb> colours = image.colorTable();
  // Missing colours are filled up with black, so the table matches the 1 << bits entries that
  // bmpFile states in the header.
  for (int i = 0; i < (1 << bits); ++i) {
    const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
    table.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
  }
  return table;
}

// The AND mask: a set bit lets the screen show through where the image is fully transparent.
QByteArray maskRows(const QImage& image) {
  const int stride = rowBytes(image.width(), 1);
  QByteArray rows(stride * image.height(), '\0');
  for (int y = 0; y < image.height(); ++y) {
    char* out = rows.data() + stride * (image.height() - 1 - y);
    for (int x = 0; x < image.width(); ++x) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
      if (qAlpha(image.pixel(x, y)) == 0) out[x / 8] = char(out[x / 8] | (0x80 >> (x % 8)));
    }
  }
  return rows;
}

}  // namespace

QByteArray bmpFile(const QImage& source, int bits) {
  // Palette images are not converted, so their indices and colour table stay as the caller made
  // them.
  const QImage image = bits == 24 ? source.convertToFormat(QImage::Format_RGB32) : source;
  Q_ASSERT(bits == 24 || (image.format() == QImage::Format_Indexed8 &&
                          image.colorCount() <= (1 << bits)));
  const QByteArray pixels = pixelRows(image, bits);
  const QByteArray colours = bits == 24 ? QByteArray() : palette(image, bits);
  // The pixels start after both headers and the palette: at 54 for 24-bit, 118 for 4-bit.
  const int offset = 14 + 40 + int(colours.size());
  Fields f;
  f.u8('B').u8('M').u32(offset + pixels.size()).u16(0).u16(0).u32(offset);
  infoHeader(f, image.width(), image.height(), bits, bits == 24 ? 0 : 1 << bits, int(pixels.size()));
  f.raw(colours).raw(pixels);
  return f.bytes();
}

QByteArray iconFile(const std::vector<QImage>& images, std::optional<QPoint> hotSpot) {
  std::vector<QByteArray> entries;
  for (const QImage& source : images) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QByteArray pixels = pixelRows(image, 32);
    const QByteArray mask = maskRows(image);
    Fields e;
    infoHeader(e, image.width(), image.height() * 2, 32, 0, int(pixels.size() + mask.size()));
    e.raw(pixels).raw(mask);
    entries.push_back(e.bytes());
  }
  Fields f;
  f.u16(0).u16(hotSpot ? 2 : 1).u16(int(images.size()));
  // The first image follows the 6-byte header and the 16-byte directory entries, so with three
  // images it starts at 54. A 32x32 image takes 40 + 4096 + 128 = 4264 bytes, which puts the next
  // at 4318.
  qint64 offset = 6 + 16 * qint64(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const QImage& image = images[i];
    // A size of 256 is written as 0; an icon entry's two 16-bit fields are its planes and
    // bit count, a cursor's are the hot spot.
    f.u8(image.width() % 256).u8(image.height() % 256).u8(0).u8(0);
    if (hotSpot) f.u16(hotSpot->x()).u16(hotSpot->y());
    else f.u16(1).u16(32);
    f.u32(entries[i].size()).u32(offset);
    offset += entries[i].size();
  }
  for (const QByteArray& e : entries) f.raw(e);
  return f.bytes();
}

}  // namespace pictures
