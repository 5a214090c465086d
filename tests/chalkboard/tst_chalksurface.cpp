// The ChalkBoard's drawing surface at the zoom: a dot is the zoom times the chosen width across,
// and lies under the pointer, the margins around the design included.
#include "chalkboard/ChalkSurface.h"
#include "toolkit/Zoom.h"
#include "toolkit/ZoomFor.h"

#include <QTest>
#include <algorithm>

class ChalkSurfaceTest : public QObject {
  Q_OBJECT

 private slots:
  void chalkDotIsZoomTimesItsWidth_data();
  void chalkDotIsZoomTimesItsWidth();
};

void ChalkSurfaceTest::chalkDotIsZoomTimesItsWidth_data() {
  QTest::addColumn<double>("zoom");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("across");
  QTest::newRow("small at 1") << 1.0 << 2 << 2;
  QTest::newRow("large at 1") << 1.0 << 8 << 8;
  QTest::newRow("small at 2.25") << 2.25 << 2 << 5;
  QTest::newRow("medium at 2.25") << 2.25 << 5 << 11;
  QTest::newRow("large at 4.5") << 4.5 << 8 << 36;
}

void ChalkSurfaceTest::chalkDotIsZoomTimesItsWidth() {
  QFETCH(double, zoom);
  QFETCH(int, width);
  QFETCH(int, across);
  ZoomFor z(zoom);
  ChalkSurface board;
  board.resize(tk::zoomedDesign() + QSize(200, 0));
  board.show();
  board.followSize();
  board.setDrawWidth(width);
  const QPoint centre(4800, 3000);  // twips
  board.dot(centre);
  const QImage& image = board.image();
  const QPoint at = board.fromDesignTwips(centre).toPoint();
  int widest = 0;
  for (int y = at.y() - 40; y <= at.y() + 40; ++y) {
    int n = 0;
    for (int x = at.x() - 40; x <= at.x() + 40; ++x) n += image.pixel(x, y) == qRgb(255, 255, 255);
    widest = std::max(widest, n);
  }
  QCOMPARE(widest, across);
  QVERIFY(image.pixel(at) == qRgb(255, 255, 255));  // under the pointer, margins included
}

QTEST_MAIN(ChalkSurfaceTest)
#include "tst_chalksurface.moc"
