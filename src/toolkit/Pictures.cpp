#include "toolkit/Pictures.h"

#include "files/SafeFile.h"
#include "toolkit/Controls.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QWidget>

namespace tk {

namespace {

// Pictures of our size; a header that claims a huge image is refused before its pixels are
// made (Qt's own limit is far above what a picture of ours needs).
constexpr int maxPictureMegabytes = 16;

// Only a regular file of a picture's size: a FIFO of that name would block the click for
// ever, a link to a device would fill the memory. Pictures stored with the program (":/...")
// are ours.
std::optional<QByteArray> readSmallFile(const QString& path) {
  if (path.startsWith(u':')) {
    QFile stored(path);
    if (!stored.open(QIODevice::ReadOnly)) return std::nullopt;
    return stored.readAll();
  }
  return files::readRegularFile(path, files::maxPictureBytes);
}

// Decodes every image of the data and keeps the largest (icons hold several sizes).
QImage decodeLargest(const QByteArray& data, const QByteArray& format) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAllocationLimit(maxPictureMegabytes);
  reader.setDecideFormatFromContent(format.isEmpty());
  QImage best;
  const int count = std::max(1, reader.imageCount());
  for (int i = 0; i < count && i < 32; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    const QImage img = reader.read();
    if (img.isNull()) continue;
    if (qint64(img.width()) * img.height() > qint64(best.width()) * best.height()) best = img;
  }
  return best;
}

QByteArray formatOf(const QByteArray& data) {
  // Windows icon and cursor files: reserved 0, type 1 (icon) or 2 (cursor).
  if (data.size() >= 6 && data[0] == 0 && data[1] == 0 && data[3] == 0) {
    if (data[2] == 1) return "ico";
    if (data[2] == 2) return "cur";
  }
  return {};
}

QImage decode(const QByteArray& data) {
  const QByteArray format = formatOf(data);
  if (format == "cur") {
    // Qt's icon reader takes cursor files when told they are icons: same layout.
    QByteArray asIcon = data;
    asIcon[2] = 1;
    return decodeLargest(asIcon, "ico");
  }
  return decodeLargest(data, format);
}

}  // namespace

QPixmap readPicture(const QString& path) {
  const auto data = readSmallFile(path);
  if (!data) return {};
  return QPixmap::fromImage(decode(*data));
}

bool loadPicture(Image* image, const QString& path) {
  const QPixmap picture = readPicture(path);
  if (picture.isNull()) return false;
  image->setPicture(picture);
  image->setPictureSource(path);
  return true;
}

std::optional<QPoint> cursorHotSpot(const QByteArray& data) {
  if (data.size() < 6 + 16 || formatOf(data) != "cur") return std::nullopt;
  const auto u16 = [&](int at) {
    return int(quint8(data[at])) | (int(quint8(data[at + 1])) << 8);
  };
  if (u16(4) < 1) return std::nullopt;
  return QPoint(u16(10), u16(12));
}

std::optional<QCursor> readCursor(const QString& path) {
  const auto data = readSmallFile(path);
  if (!data) return std::nullopt;
  const QImage image = decode(*data);
  if (image.isNull()) return std::nullopt;
  QPoint hot = cursorHotSpot(*data).value_or(QPoint(0, 0));
  hot.setX(std::clamp(hot.x(), 0, image.width() - 1));
  hot.setY(std::clamp(hot.y(), 0, image.height() - 1));
  return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

bool loadPointer(QWidget* widget, const QString& path) {
  const auto cursor = readCursor(path);
  if (!cursor) return false;
  widget->setCursor(*cursor);
  return true;
}

}  // namespace tk
