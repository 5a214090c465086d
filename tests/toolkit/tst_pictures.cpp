// Pictures and pointers read from files: the largest image of an icon, a cursor's hot spot,
// and a file that cannot be read leaving what was shown before.
#include "toolkit/Controls.h"
#include "toolkit/Pictures.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QImage filled(int side, QRgb colour) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// An icon file holding one image of each size: Qt writes one image per icon file, whose
// directory entry and data are joined here.
QByteArray iconOf(const QList<QImage>& images) {
  QByteArray header(6, '\0'), entries, data;
  header[2] = 1;
  qToLittleEndian(quint16(images.size()), header.data() + 4);
  quint32 offset = 6 + 16 * images.size();
  for (const QImage& image : images) {
    const QByteArray single = encode(image, "ICO");
    QByteArray entry = single.mid(6, 16);
    const QByteArray body = single.mid(qFromLittleEndian<quint32>(single.constData() + 18));
    qToLittleEndian(quint32(body.size()), entry.data() + 8);
    qToLittleEndian(offset, entry.data() + 12);
    offset += body.size();
    entries += entry;
    data += body;
  }
  return header + entries + data;
}

// The same layout as an icon, type 2, with the hot spot where an icon keeps planes and bits.
QByteArray cursorOf(const QImage& image, int hotX, int hotY) {
  QByteArray bytes = iconOf({image});
  bytes[2] = 2;
  qToLittleEndian(quint16(hotX), bytes.data() + 10);
  qToLittleEndian(quint16(hotY), bytes.data() + 12);
  return bytes;
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void readPicture_data();
  void readPicture();
  void nearestIconImage_data();
  void nearestIconImage();
  void failedLoadKeepsThePicture();
  void cursorHotSpot_data();
  void cursorHotSpot();
  void failedPointerKeepsThePointer();

 private:
  QString write(const QString& name, const QByteArray& bytes);
  QTemporaryDir dir_;
};

QString PicturesTest::write(const QString& name, const QByteArray& bytes) {
  QFile f(dir_.filePath(name));
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(f.fileName()));
  f.write(bytes);
  return f.fileName();
}

void PicturesTest::readPicture_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QSize>("size");  // empty: no picture
  QTest::addColumn<QColor>("colour");
  const QImage red = filled(32, qRgb(255, 0, 0));
  QTest::newRow("icon, largest image kept")
      << iconOf({filled(16, qRgb(0, 0, 255)), filled(64, qRgb(0, 255, 0)), red}) << QSize(64, 64)
      << QColor(0, 255, 0);
  QTest::newRow("bitmap") << encode(filled(20, qRgb(1, 2, 3)).convertToFormat(QImage::Format_RGB888), "BMP")
                          << QSize(20, 20) << QColor(1, 2, 3);
  QTest::newRow("a PNG under an icon's name") << encode(red, "PNG") << QSize(32, 32) << QColor(Qt::red);
  QTest::newRow("cursor file") << cursorOf(red, 3, 4) << QSize(32, 32) << QColor(Qt::red);
  QTest::newRow("empty file") << QByteArray() << QSize() << QColor();
  QTest::newRow("garbage") << QByteArray("not a picture at all, not even close") << QSize() << QColor();
  QTest::newRow("icon header only") << iconOf({red}).left(22) << QSize() << QColor();
  QTest::newRow("larger than any picture of ours")
      << (encode(red, "BMP") + QByteArray(17 * 1024 * 1024, '\0')) << QSize() << QColor();
}

void PicturesTest::readPicture() {
  QFETCH(QByteArray, bytes);
  QFETCH(QSize, size);
  QFETCH(QColor, colour);
  const QPixmap picture = tk::readPicture(write(QStringLiteral("TEDDY.ICO"), bytes));
  QCOMPARE(picture.isNull(), size.isEmpty());
  if (size.isEmpty()) return;
  QCOMPARE(picture.size(), size);
  QCOMPARE(picture.toImage().pixelColor(size.width() / 2, size.height() / 2), colour);
}

// A picture drawn at a size takes the smallest image of the icon that covers it (scaled only
// down), else the largest.
void PicturesTest::nearestIconImage_data() {
  QTest::addColumn<QSize>("drawn");
  QTest::addColumn<int>("side");
  QTest::newRow("no size given") << QSize() << 128;
  QTest::newRow("smaller than all") << QSize(20, 20) << 32;
  QTest::newRow("exactly one") << QSize(64, 64) << 64;
  QTest::newRow("between two") << QSize(40, 33) << 64;
  QTest::newRow("one side larger") << QSize(68, 57) << 128;
  QTest::newRow("larger than all") << QSize(300, 200) << 128;
}

void PicturesTest::nearestIconImage() {
  QFETCH(QSize, drawn);
  QFETCH(int, side);
  const QString icon = write(QStringLiteral("three.ico"),
                             iconOf({filled(64, qRgb(0, 255, 0)), filled(32, qRgb(255, 0, 0)),
                                     filled(128, qRgb(0, 0, 255))}));
  QCOMPARE(tk::readPicture(icon, drawn).width(), side);
}

void PicturesTest::failedLoadKeepsThePicture() {
  tk::Image image;
  const QString good = write(QStringLiteral("good.ico"), iconOf({filled(32, qRgb(0, 0, 255))}));
  QVERIFY(tk::loadPicture(&image, good));
  QCOMPARE(image.pictureSource(), good);
  const qint64 shown = image.picture().cacheKey();
  QVERIFY(!tk::loadPicture(&image, dir_.filePath(QStringLiteral("missing.ico"))));
  QVERIFY(!tk::loadPicture(&image, write(QStringLiteral("bad.ico"), "junk")));
  QVERIFY(!tk::loadPicture(&image, dir_.path()));  // a folder
  QCOMPARE(image.pictureSource(), good);
  QCOMPARE(image.picture().cacheKey(), shown);
}

void PicturesTest::cursorHotSpot_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("isCursor");
  QTest::addColumn<bool>("readable");
  QTest::addColumn<QPoint>("hotSpot");
  const QImage image = filled(32, qRgb(0, 0, 0));
  QTest::newRow("cursor") << cursorOf(image, 5, 7) << true << true << QPoint(5, 7);
  QTest::newRow("cursor, top left") << cursorOf(image, 0, 0) << true << true << QPoint(0, 0);
  QTest::newRow("cursor, hot spot beyond its image") << cursorOf(image, 40, 300) << true << true << QPoint(31, 31);
  QTest::newRow("icon: top left") << iconOf({image}) << false << true << QPoint(0, 0);
  QTest::newRow("too short for a cursor") << cursorOf(image, 5, 7).left(12) << false << false << QPoint();
}

// A pointer's hot spot comes from its cursor file; an icon points with its top-left corner.
void PicturesTest::cursorHotSpot() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, isCursor);
  QFETCH(bool, readable);
  QFETCH(QPoint, hotSpot);
  QCOMPARE(tk::cursorHotSpot(bytes).has_value(), isCursor);
  const auto cursor = tk::readCursor(write(QStringLiteral("pointer.cur"), bytes));
  QCOMPARE(cursor.has_value(), readable);
  if (cursor) QCOMPARE(cursor->hotSpot(), hotSpot);
}

void PicturesTest::failedPointerKeepsThePointer() {
  QWidget widget;
  QVERIFY(tk::loadPointer(&widget, write(QStringLiteral("p.cur"), cursorOf(filled(32, qRgb(9, 9, 9)), 2, 3))));
  QCOMPARE(widget.cursor().hotSpot(), QPoint(2, 3));
  QVERIFY(!tk::loadPointer(&widget, dir_.filePath(QStringLiteral("missing.cur"))));
  QVERIFY(!tk::loadPointer(&widget, write(QStringLiteral("bad.cur"), "junk")));
  QCOMPARE(widget.cursor().hotSpot(), QPoint(2, 3));
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
