// Pictures and pointers as the windows read them: icons, cursors and bitmaps. One program
// for both corpora (icon and bmp), since the reader tells the kind from the content.
#include "fuzz/FuzzSupport.h"
#include "toolkit/Pictures.h"

#include <QByteArray>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto hot = tk::cursorHotSpot(bytes);
  if (hot && (hot->x() < 0 || hot->y() < 0 || hot->x() > 0xFFFF || hot->y() > 0xFFFF)) abort();

  const QString path = fuzz::writeScratch(data, size, QStringLiteral("picture"));
  const QPixmap picture = tk::readPicture(path);
  const auto cursor = tk::readCursor(path);
  if (cursor) {
    // The hot spot always lies on the pointer's picture.
    const QPoint spot = cursor->hotSpot();
    const QSize s = cursor->pixmap().size();
    if (spot.x() < 0 || spot.y() < 0 || spot.x() >= s.width() || spot.y() >= s.height()) abort();
  }
  if (cursor.has_value() != !picture.isNull()) abort();  // both read the same images
  return 0;
}
