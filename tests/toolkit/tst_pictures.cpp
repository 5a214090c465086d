// Pictures and pointers read from files: the largest image of an icon, a cursor's hot spot,
// and a file that cannot be read leaving what was shown before.
#include "toolkit/Controls.h"
#include "toolkit/Pictures.h"
#include "support/LogLines.h"
#include "support/PictureFiles.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>


// Builds picture files in memory, writes them to a temporary directory and hands their paths to
// the toolkit's readers and loaders, then checks the pixmap, cursor or log line that comes back.
// The table-driven tests get their bytes from rows of data, while the two about failed loads first
// load something good and then try several bad files on the same widget. Files written by one row
// stay in the shared directory for the next, so a test that needs a name to be absent has to clear
// it first.
class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs a slot with its table by the _data suffix and runs it once per row, so the two
  // names must change together.
  void readPicture_data();
  void readPicture();
  void nearestIconImage_data();
  void nearestIconImage();
  void failedLoadKeepsThePicture();
  void cursorHotSpot_data();
  void cursorHotSpot();
  void failedPointerKeepsThePointer();
  void failureIsLogged_data();
  void failureIsLogged();

 private:
  QString write(const QString& name, const QByteArray& bytes);
  QTemporaryDir dir_;
};

// Replaces whatever an earlier row left under the name, since WriteOnly truncates. The file is
// closed when f goes out of scope on return, so the bytes are on disk before the caller opens the
// path. A failed open aborts the whole run.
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
  const QImage red = solidImage(QSize(32, 32), qRgb(255, 0, 0));
  // The largest image stands between the two smaller ones, so taking the first or the last would
  // fail. Green tells it from the others.
  QTest::newRow("icon, largest image kept")
      << iconFile({solidImage(QSize(16, 16), qRgb(0, 0, 255)), solidImage(QSize(64, 64), qRgb(0, 255, 0)), red}) << QSize(64, 64)
      << QColor(0, 255, 0);
  QTest::newRow("bitmap") << pictureBytes(solidImage(QSize(20, 20), qRgb(1, 2, 3)).convertToFormat(QImage::Format_RGB888), "BMP")
                          << QSize(20, 20) << QColor(1, 2, 3);
  QTest::newRow("a PNG under an icon's name") << pictureBytes(red, "PNG") << QSize(32, 32) << QColor(Qt::red);
  QTest::newRow("cursor file") << cursorFile(red, QPoint(3, 4)) << QSize(32, 32) << QColor(Qt::red);
  // The table has two colours and each pixel holds index 200, so no pixel has a colour of its own
  // to show.
  QImage pastItsColours(QSize(8, 8), QImage::Format_Indexed8);
  pastItsColours.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
  pastItsColours.fill(200u);
  QTest::newRow("bitmap naming colours past its table: transparent")
      << pictureBytes(pastItsColours, "BMP") << QSize(8, 8) << QColor(0, 0, 0, 0);
  QTest::newRow("empty file") << QByteArray() << QSize() << QColor();
  QTest::newRow("garbage") << QByteArray("not a picture at all, not even close") << QSize() << QColor();
  // An icon's header takes 6 bytes and its one directory entry 16, so 22 bytes announce an image
  // whose data never follows.
  QTest::newRow("icon header only") << iconFile({red}).left(22) << QSize() << QColor();
  // The bytes begin with a valid bitmap, so only the length added after it can be the reason for
  // refusing the file.
  QTest::newRow("larger than any picture of ours")
      << (pictureBytes(red, "BMP") + QByteArray(17 * 1024 * 1024, '\0')) << QSize() << QColor();
}

void PicturesTest::readPicture() {
  QFETCH(QByteArray, bytes);
  QFETCH(QSize, size);
  QFETCH(QColor, colour);
  // Each row goes under the same .ICO name, so the bitmap, PNG and cursor rows pass only if the
  // content decides the format.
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
  // 57 would fit in 64 but 68 does not; an image has to cover both sides, which leaves 128.
  QTest::newRow("one side larger") << QSize(68, 57) << 128;
  QTest::newRow("larger than all") << QSize(300, 200) << 128;
}

void PicturesTest::nearestIconImage() {
  QFETCH(QSize, drawn);
  QFETCH(int, side);
  // The sizes are stored as 64, 32, 128, so neither the first image nor the order in the file
  // gives the right answer by chance.
  const QString icon = write(QStringLiteral("three.ico"),
                             iconFile({solidImage(QSize(64, 64), qRgb(0, 255, 0)),
                                       solidImage(QSize(32, 32), qRgb(255, 0, 0)),
                                       solidImage(QSize(128, 128), qRgb(0, 0, 255))}));
  QCOMPARE(tk::readPicture(icon, drawn).width(), side);
}

void PicturesTest::failedLoadKeepsThePicture() {
  tk::Image image;
  const QString good = write(QStringLiteral("good.ico"), iconFile({solidImage(QSize(32, 32), qRgb(0, 0, 255))}));
  QVERIFY(tk::loadPicture(&image, good));
  QCOMPARE(image.pictureSource(), good);
  // The cache key changes when a pixmap is replaced or altered, so an equal key afterwards shows
  // that the very same picture is still there, not merely one that looks alike.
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
  const QImage image = solidImage(QSize(32, 32), qRgb(0, 0, 0));
  QTest::newRow("cursor") << cursorFile(image, QPoint(5, 7)) << true << true << QPoint(5, 7);
  QTest::newRow("cursor, top left") << cursorFile(image, QPoint(0, 0)) << true << true << QPoint(0, 0);
  // Each coordinate is held to the last pixel of the 32-pixel image, so 40 and 300 both become 31.
  QTest::newRow("cursor, hot spot beyond its image") << cursorFile(image, QPoint(40, 300)) << true << true << QPoint(31, 31);
  QTest::newRow("icon: top left") << iconFile({image}) << false << true << QPoint(0, 0);
  // The hot spot's x lies at bytes 10 and 11 and its y at 12 and 13, so a cut at 12 bytes keeps x
  // and loses y.
  QTest::newRow("too short for a cursor") << cursorFile(image, QPoint(5, 7)).left(12) << false << false << QPoint();
}

// A pointer's hot spot comes from its cursor file; an icon points with its top-left corner.
void PicturesTest::cursorHotSpot() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, isCursor);
  QFETCH(bool, readable);
  QFETCH(QPoint, hotSpot);
  // Having no hot spot is not a failure to read: the icon row gives none here, yet readCursor
  // below still makes a pointer of it.
  QCOMPARE(tk::cursorHotSpot(bytes).has_value(), isCursor);
  const auto cursor = tk::readCursor(write(QStringLiteral("pointer.cur"), bytes));
  QCOMPARE(cursor.has_value(), readable);
  if (cursor) QCOMPARE(cursor->hotSpot(), hotSpot);
}

void PicturesTest::failedPointerKeepsThePointer() {
  QWidget widget;
  QVERIFY(tk::loadPointer(&widget, write(QStringLiteral("p.cur"), cursorFile(solidImage(QSize(32, 32), qRgb(9, 9, 9)), QPoint(2, 3)))));
  // The hot spot (2, 3) marks the loaded pointer, so finding it again after the failed loads shows
  // that neither of them replaced it.
  QCOMPARE(widget.cursor().hotSpot(), QPoint(2, 3));
  QVERIFY(!tk::loadPointer(&widget, dir_.filePath(QStringLiteral("missing.cur"))));
  QVERIFY(!tk::loadPointer(&widget, write(QStringLiteral("bad.cur"), "junk")));
  QCOMPARE(widget.cursor().hotSpot(), QPoint(2, 3));
}

// A picture or pointer that cannot be read says why in one line of the toolkit's log, which
// is on without being asked for.
void PicturesTest::failureIsLogged_data() {
  QTest::addColumn<QString>("made");  // what lies at the name
  QTest::addColumn<QString>("why");
  QTest::newRow("missing") << "missing" << "No such file or directory";
  QTest::newRow("a folder") << "folder" << "not a regular file";
  QTest::newRow("no picture") << "garbage" << "not a picture";
}

void PicturesTest::failureIsLogged() {
  QFETCH(QString, made);
  QFETCH(QString, why);
  const QString path = dir_.filePath(QStringLiteral("TEDHONO.ICO"));
  // The rows share one path. Removing a file does not remove a folder, so both calls are needed to
  // leave nothing there, whichever row ran before.
  QFile::remove(path);
  QDir(path).removeRecursively();
  if (made == u"folder") QVERIFY(QDir().mkdir(path));
  if (made == u"garbage") write(QStringLiteral("TEDHONO.ICO"), "not a picture at all");
  for (const bool pointer : {false, true}) {
    // A new log for each pass, so the count below belongs to one reader's single call.
    LogLines log("tikko.toolkit");
    if (pointer) QVERIFY(!tk::readCursor(path));
    else QVERIFY(tk::readPicture(path).isNull());
    const QStringList lines = log.lines();
    // A failed comparison returns from the test, which keeps lines[0] below from being read out of
    // an empty list.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("picture: ")) && lines[0].contains(why) && lines[0].contains(path),
             qPrintable(lines[0]));
  }
}

// Pixmaps, cursors and widgets need a running GUI application, which this main creates before the
// tests start.
QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
