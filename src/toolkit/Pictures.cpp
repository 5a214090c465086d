#include "toolkit/Pictures.h"

#include "files/SafeFile.h"
#include "toolkit/Controls.h"
#include "toolkit/ScreenWatch.h"
#include "toolkit/Zoom.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QWidget>
#include <cmath>

namespace tk {

namespace {

// The toolkit's log: one warning for each picture or pointer that could not be read, and why.
Q_LOGGING_CATEGORY(lcToolkit, "tikko.toolkit", QtWarningMsg)

void logFailure(const QString& why) { qCWarning(lcToolkit, "picture: %s", qUtf8Printable(why)); }

// Pictures of our size; a header that claims a huge image is refused before its pixels are
// made (Qt's own limit is far above what a picture of ours needs).
constexpr int maxPictureMegabytes = 16;

// Only a regular file of a picture's size: a FIFO of that name would block the click for
// ever, a link to a device would fill the memory. Pictures stored with the program (":/...")
// are ours.
std::optional<QByteArray> readSmallFile(const QString& path) {
  if (path.startsWith(u':')) {
    QFile stored(path);
    if (!stored.open(QIODevice::ReadOnly)) {
      logFailure(QStringLiteral("not stored with the program: ") + path);
      return std::nullopt;
    }
    return stored.readAll();
  }
  QString why;
  auto bytes = files::readRegularFile(path, files::maxPictureBytes, &why);
  if (!bytes) logFailure(why);
  return bytes;
}

// The smallest image at least `drawn` in both directions, else the largest.
bool nearer(const QImage& candidate, const QImage& best, QSize drawn) {
  const auto area = [](const QImage& i) { return qint64(i.width()) * i.height(); };
  if (best.isNull()) return true;
  const auto covers = [&](const QImage& i) {
    return drawn.isValid() && i.width() >= drawn.width() && i.height() >= drawn.height();
  };
  if (covers(candidate) && covers(best)) return area(candidate) < area(best);
  if (covers(candidate) != covers(best)) return covers(candidate);
  return area(candidate) > area(best);
}

// An indexed image may hold indices past the end of its colour table: a bitmap that says it
// has fewer colours than its pixels name, or a run-length bitmap whose runs end early (Qt
// leaves the rest of its pixels unset). Qt's painting and scaling look such an index up
// without a check, past the table; so the table is made as long as the indices can reach,
// the colours the file does not give transparent.
void coverEveryIndex(QImage& image) {
  const QImage::Format f = image.format();
  if (f != QImage::Format_Indexed8 && f != QImage::Format_Mono && f != QImage::Format_MonoLSB) return;
  const int reach = 1 << image.depth();
  if (image.colorCount() >= reach) return;
  QList<QRgb> table = image.colorTable();
  table.resize(reach, qRgba(0, 0, 0, 0));
  image.setColorTable(table);
}

// Decodes every image of the data and keeps the one nearest the drawn size (icons hold
// several sizes).
QImage decodeNearest(const QByteArray& data, const QByteArray& format, QSize drawn) {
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
    QImage img = reader.read();
    if (img.isNull()) continue;
    coverEveryIndex(img);
    if (nearer(img, best, drawn)) best = img;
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

QImage decode(const QByteArray& data, QSize drawn = {}) {
  const QByteArray format = formatOf(data);
  if (format == "cur") {
    // Qt's icon reader takes cursor files when told they are icons: same layout.
    QByteArray asIcon = data;
    asIcon[2] = 1;
    return decodeNearest(asIcon, "ico", drawn);
  }
  return decodeNearest(data, format, drawn);
}

// The picture in the data read from `path`, or a null image (and a line in the log) when it
// holds none.
QImage decodeRead(const QByteArray& data, const QString& path, QSize drawn = {}) {
  QImage image = decode(data, drawn);
  if (image.isNull()) logFailure(QStringLiteral("not a picture: ") + path);
  return image;
}

constexpr int standardPointerSizes[] = {32, 48, 64, 96, 128};

}  // namespace

QPixmap readPicture(const QString& path, QSize drawn) {
  const auto data = readSmallFile(path);
  if (!data) return {};
  return QPixmap::fromImage(decodeRead(*data, path, drawn));
}

bool loadPicture(Image* image, const QString& path) {
  const QPixmap picture = readPicture(path, image->stretch() ? image->size() : QSize());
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

// A pointer is drawn in the screen's own pixels, whatever ratio the desktop scales the windows
// by: its size follows the zoom times that ratio.
double pointerScale() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return zoom();
  const QScreen* screen = ScreenWatch::instance().mainScreen();
  return zoom() * (screen ? screen->devicePixelRatio() : 1.0);
}

std::optional<QCursor> readCursor(const QString& path) {
  const auto data = readSmallFile(path);
  if (!data) return std::nullopt;
  QImage image = decodeRead(*data, path);
  if (image.isNull()) return std::nullopt;
  QPoint hot = cursorHotSpot(*data).value_or(QPoint(0, 0));
  hot.setX(std::clamp(hot.x(), 0, image.width() - 1));
  hot.setY(std::clamp(hot.y(), 0, image.height() - 1));
  if (const double pixels = pointerScale(); pixels != 1) {
    const int side = standardPointerSize(std::max(image.width(), image.height()) * pixels);
    const double scale = double(side) / std::max(image.width(), image.height());
    // A picture far wider than tall (or taller than wide) keeps at least one pixel across.
    image = image.scaled(QSize(std::max(1, int(std::lround(image.width() * scale))),
                               std::max(1, int(std::lround(image.height() * scale)))),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    hot = QPoint(std::min(int(hot.x() * scale), image.width() - 1), std::min(int(hot.y() * scale), image.height() - 1));
  }
  return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

int standardPointerSize(double pixels) {
  int best = standardPointerSizes[0];
  for (const int size : standardPointerSizes)
    if (std::abs(size - pixels) < std::abs(best - pixels)) best = size;
  return best;
}

bool loadPointer(QWidget* widget, const QString& path) {
  const auto cursor = readCursor(path);
  if (!cursor) return false;
  widget->setCursor(*cursor);
  return true;
}

}  // namespace tk
