// The zoom: design twips to screen pixels with no seams, the design centred in a client area,
// clicks mapped back to twips, pointers at standard sizes, read-only captions shown whole,
// pictures at the zoom (the ChalkBoard's dots: tests/chalkboard/tst_chalksurface).
#include "toolkit/ControlTable.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Pictures.h"
#include "toolkit/Zoom.h"
#include "toolkit/ZoomFor.h"

#include <QTest>

class ZoomTest : public QObject {
  Q_OBJECT

 private slots:
  void zoomedRect_data();
  void zoomedRect();
  void neighboursMeet_data();
  void neighboursMeet();
  void designCentredInTheArea_data();
  void designCentredInTheArea();
  void pointerSizes_data();
  void pointerSizes();
  void readOnlyCaptionShowsWhole_data();
  void readOnlyCaptionShowsWhole();
  void unstretchedPictureTakesTheZoom();
  void zoomArgument_data();
  void zoomArgument();
  void relaidOutAsBuiltAtTheNewZoom_data();
  void relaidOutAsBuiltAtTheNewZoom();
  void grownUpScale_data();
  void grownUpScale();
};

namespace {

// One control of each kind whose layout depends on the zoom, two of them in a frame.
constexpr tk::ControlSpec relaidRows[] = {
    {.name = "display", .kind = tk::Kind::Label, .caption = "A a", .left = 5040, .top = 4860,
     .width = 1500, .height = 700, .font = {"Arial", 24}},
    {.name = "outline", .kind = tk::Kind::Shape, .left = 360, .top = 1320, .width = 8895,
     .height = 3495, .border = 0x0000FFFF, .borderWidth = 2},
    {.name = "tools", .kind = tk::Kind::Frame, .left = 0, .top = 4620, .width = 9600, .height = 1890},
    {.name = "box", .kind = tk::Kind::ReadOnlyBox, .caption = "Purple", .left = 3870, .top = 90,
     .width = 555, .height = 555, .frame = "tools"},
    {.name = "go", .kind = tk::Kind::Button, .caption = "GoTo Colors and Shapes", .left = 7425,
     .top = 450, .width = 1995, .height = 1095, .font = {"Arial", 8.25}, .frame = "tools"},
};

struct Built {
  QRect geometry;
  double points;
};

QMap<QString, Built> layoutOf(const tk::ClientArea& client) {
  QMap<QString, Built> seen;
  for (const tk::ControlSpec& row : relaidRows) {
    const auto* w = client.findChild<QWidget*>(QString::fromLatin1(row.name));
    seen.insert(w->objectName(), {w->geometry(), w->font().pointSizeF()});
  }
  return seen;
}

}  // namespace

void ZoomTest::relaidOutAsBuiltAtTheNewZoom_data() {
  QTest::addColumn<double>("from");
  QTest::addColumn<double>("to");
  QTest::newRow("a smaller screen") << 2.25 << 1.5;
  QTest::newRow("a larger screen") << 1.5 << 4.5;
  QTest::newRow("below the design size") << 1.0 << 0.5;
}

// Laid out again at a new zoom, every control is where, and as large, as a window built at
// that zoom has it; what a handler changed since it was built stays.
void ZoomTest::relaidOutAsBuiltAtTheNewZoom() {
  QFETCH(double, from);
  QFETCH(double, to);
  QMap<QString, Built> fresh;
  {
    ZoomFor z(to);
    tk::ClientArea client;
    client.resize(tk::zoomedDesign() + QSize(100, 0));
    client.followSize();
    tk::buildControls(&client, relaidRows);
    fresh = layoutOf(client);
  }
  ZoomFor z(from);
  tk::ClientArea client;
  client.resize(tk::zoomedDesign() + QSize(100, 0));
  client.followSize();
  tk::buildControls(&client, relaidRows);
  auto* display = client.findChild<tk::Label*>(QStringLiteral("display"));
  display->setCaption(QStringLiteral("B b"));
  tk::setZoom(to);
  client.resize(tk::zoomedDesign() + QSize(100, 0));
  client.relayout();
  const QMap<QString, Built> relaid = layoutOf(client);
  for (auto it = fresh.begin(); it != fresh.end(); ++it) {
    QCOMPARE(relaid[it.key()].geometry, it->geometry);
    QCOMPARE(relaid[it.key()].points, it->points);
  }
  QCOMPARE(display->caption(), QStringLiteral("B b"));
  QCOMPARE(client.findChild<tk::Shape*>(QStringLiteral("outline"))->borderColor(), tk::BgrColor(0x0000FFFF));
}

void ZoomTest::grownUpScale_data() {
  QTest::addColumn<double>("zoom");
  QTest::addColumn<double>("ratio");
  QTest::addColumn<double>("scale");
  QTest::newRow("the design's screen") << 1.0 << 1.0 << 1.0;
  QTest::newRow("1920x1080: a little larger") << 2.25 << 1.0 << 1.125;
  QTest::newRow("4K at ratio 1") << 4.5 << 1.0 << 2.25;
  QTest::newRow("8K at ratio 1") << 9.0 << 1.0 << 4.5;
  QTest::newRow("4K scaled by the desktop: left to it") << 2.25 << 2.0 << 1.0;
  QTest::newRow("below the design: never smaller") << 0.5 << 1.0 << 1.0;
}

void ZoomTest::grownUpScale() {
  QFETCH(double, zoom);
  QFETCH(double, ratio);
  QFETCH(double, scale);
  ZoomFor z(zoom);
  QCOMPARE(tk::grownUpScale(ratio), scale);
}

void ZoomTest::zoomedRect_data() {
  QTest::addColumn<double>("zoom");
  QTest::addColumn<QRect>("twips");
  QTest::addColumn<QRect>("pixels");
  const QRect tileA(1080, 1560, 615, 615);
  QTest::newRow("zoom 1: the design's pixels") << 1.0 << tileA << QRect(72, 104, 41, 41);
  QTest::newRow("zoom 1: a place off the pixel grid") << 1.0 << QRect(4545, 4867, 195, 825)
                                                     << tk::twipsRect(4545, 4867, 195, 825);
  QTest::newRow("zoom 1.25") << 1.25 << tileA << QRect(90, 130, 51, 51);
  // The left edge is 115.2 and becomes 115, the right edge is 180.8 and becomes 181, so the width
  // is their difference, 66.
  QTest::newRow("zoom 1.6: edges rounded, not the size") << 1.6 << tileA << QRect(115, 166, 66, 66);
  QTest::newRow("zoom 2.25") << 2.25 << tileA << QRect(162, 234, 92, 92);
  // The right edge, 1695 twips, falls on 508.5 and becomes 509; less the left edge of 324 that is
  // 185.
  QTest::newRow("zoom 4.5: halves round up") << 4.5 << tileA << QRect(324, 468, 185, 185);
}

void ZoomTest::zoomedRect() {
  QFETCH(double, zoom);
  QFETCH(QRect, twips);
  QFETCH(QRect, pixels);
  ZoomFor z(zoom);
  QCOMPARE(tk::zoomedRect(twips.x(), twips.y(), twips.width(), twips.height()), pixels);
}

// Two rectangles that meet in the design meet on the screen: no gap, no overlap, at any zoom.
void ZoomTest::neighboursMeet_data() {
  QTest::addColumn<double>("zoom");
  for (const double z : {1.25, 1.6, 2.0, 2.25, 3.0, 4.5, 1.7777})
    QTest::addRow("zoom %g", z) << z;
}

void ZoomTest::neighboursMeet() {
  QFETCH(double, zoom);
  ZoomFor z(zoom);
  // Steps of 7 twips reach every remainder within a 15-twip pixel. Rounding position and size
  // apart would leave gaps: at zoom 1.25 and left 14, the first would start at 1 and be 51 wide,
  // ending before 52, while its neighbour starts at 52.58, which rounds to 53.
  for (int left = 0; left < 3000; left += 7) {
    const QRect a = tk::zoomedRect(left, 0, 617, 10);
    const QRect b = tk::zoomedRect(left + 617, 0, 430, 10);
    // QRect::right() is the last column inside the rectangle, so the neighbour starts one further.
    QCOMPARE(b.left(), a.right() + 1);
  }
}

void ZoomTest::designCentredInTheArea_data() {
  QTest::addColumn<double>("zoom");
  QTest::addColumn<QSize>("area");
  QTest::addColumn<QPoint>("origin");
  QTest::newRow("zoom 1 keeps the corner in a larger area") << 1.0 << QSize(1280, 1000) << QPoint(0, 0);
  // The design is 640 by 480 pixels at zoom 1, so here it is 1440 wide and (1920 - 1440) / 2 =
  // 240. Its height of 1080 does not fit in 1040, so that axis starts at 0; each axis is settled
  // on its own.
  QTest::newRow("wide: centred across") << 2.25 << QSize(1920, 1040) << QPoint(240, 0);
  QTest::newRow("tall: centred down") << 2.0 << QSize(1280, 980) << QPoint(0, 10);
  QTest::newRow("smaller than the design: from the corner") << 2.0 << QSize(1200, 900) << QPoint(0, 0);
  QTest::newRow("4K") << 4.5 << QSize(3840, 2100) << QPoint(480, 0);
}

// Controls follow the design as the area is resized, and clicks come back as design twips.
void ZoomTest::designCentredInTheArea() {
  QFETCH(double, zoom);
  QFETCH(QSize, area);
  QFETCH(QPoint, origin);
  ZoomFor z(zoom);
  tk::ClientArea client;
  auto* tile = new tk::Label(&client);
  // Placed before the resize on purpose: followSize then has to move a control that is already
  // there.
  tile->setGeometry(client.placeFor(1080, 1560, 615, 615));
  client.resize(area);
  client.followSize();
  QCOMPARE(client.designOrigin(), origin);
  QCOMPARE(tile->geometry(), tk::zoomedRect(1080, 1560, 615, 615).translated(origin));
  // Every pixel of the tile maps back inside the tile's twips, and near where it came from.
  for (const QPoint p : {tile->geometry().topLeft(), tile->geometry().bottomRight(), tile->geometry().center()}) {
    const QPoint twips = client.toDesignTwips(QPointF(p));
    QVERIFY2(QRect(1080, 1560, 615, 615).contains(twips), qPrintable(QStringLiteral("%1,%2").arg(twips.x()).arg(twips.y())));
    // At zoom 4.5 a twip is 0.3 pixels, so rounding to the nearest twip is off by at most 0.15.
    // The limit of 0.2 allows that but not the loss of nearly a whole twip.
    const QPointF back = client.fromDesignTwips(twips) - QPointF(p);
    QVERIFY(qAbs(back.x()) < 0.2 && qAbs(back.y()) < 0.2);
  }
}

void ZoomTest::pointerSizes_data() {
  QTest::addColumn<double>("pixels");
  QTest::addColumn<int>("size");
  QTest::newRow("smaller than any") << 20.0 << 32;
  QTest::newRow("zoom 1") << 32.0 << 32;
  // 40 is 8 away from both 32 and 48.
  QTest::newRow("zoom 1.25: a tie goes to the smaller") << 40.0 << 32;
  QTest::newRow("zoom 1.6") << 51.2 << 48;
  QTest::newRow("zoom 2.25") << 72.0 << 64;
  QTest::newRow("zoom 3") << 96.0 << 96;
  QTest::newRow("zoom 4.5") << 144.0 << 128;
}

void ZoomTest::pointerSizes() {
  QFETCH(double, pixels);
  QFETCH(int, size);
  QCOMPARE(tk::standardPointerSize(pixels), size);
}

void ZoomTest::readOnlyCaptionShowsWhole_data() {
  QTest::addColumn<double>("zoom");
  QTest::addColumn<QString>("caption");
  for (const double z : {1.0, 1.6, 2.25, 4.5}) {
    QTest::addRow("Yellow at %g", z) << z << QStringLiteral("Yellow");
    QTest::addRow("Purple at %g", z) << z << QStringLiteral("Purple");
  }
}

// The ChalkBoard's colour boxes: 555 twips square, the toolkit's default font at the zoom.
void ZoomTest::readOnlyCaptionShowsWhole() {
  QFETCH(double, zoom);
  QFETCH(QString, caption);
  ZoomFor z(zoom);
  tk::TextBox box;
  box.setReadOnly(true);
  box.setText(caption);
  box.setGeometry(tk::zoomedRect(0, 0, 555, 555));
  QFont f = box.font();
  f.setPointSizeF(f.pointSizeF() * zoom * 1.3);  // larger than fits
  box.setFont(f);
  box.fitCaption();
  QCOMPARE(box.cursorPosition(), 0);  // shown from its first letter
  // Measured with the font that fitCaption left in the box. At zoom 1 the box is 37 pixels wide
  // (555 / 15), which leaves 32 for the text.
  QVERIFY(QFontMetrics(box.font()).horizontalAdvance(caption) <= box.width() - 5);
}

void ZoomTest::unstretchedPictureTakesTheZoom() {
  ZoomFor z(2.25);
  tk::Image title;
  title.setStretch(false);
  QPixmap bitmap(500, 400);
  bitmap.fill(Qt::blue);
  title.setPicture(bitmap);
  // Without stretch the control takes its size from the picture: 500 * 2.25 = 1125 and 400 * 2.25
  // = 900.
  QCOMPARE(title.size(), QSize(1125, 900));
  const QImage shown = title.grab().toImage();
  // This point is 5 pixels from the right and bottom edges, far outside the 500 by 400 that an
  // unscaled picture would cover.
  QCOMPARE(shown.pixelColor(1120, 895), QColor(Qt::blue));  // drawn to its edges, scaled
}

// A factor from a quarter to 16 is taken; anything else leaves the zoom as it was.
void ZoomTest::zoomArgument_data() {
  QTest::addColumn<QString>("argument");
  QTest::addColumn<double>("zoom");  // 1: the one before, unchanged
  QTest::newRow("a factor") << "--zoom=2.5" << 2.5;
  QTest::newRow("the smallest") << "--zoom=0.25" << 0.25;
  QTest::newRow("the largest") << "--zoom=16" << 16.0;
  QTest::newRow("below the smallest") << "--zoom=0.24" << 1.0;
  QTest::newRow("above the largest") << "--zoom=16.5" << 1.0;
  QTest::newRow("far above") << "--zoom=1000" << 1.0;
  QTest::newRow("zero") << "--zoom=0" << 1.0;
  QTest::newRow("negative") << "--zoom=-2" << 1.0;
  QTest::newRow("infinite") << "--zoom=inf" << 1.0;
  QTest::newRow("not a number") << "--zoom=nan" << 1.0;
  QTest::newRow("no number at all") << "--zoom=nonsense" << 1.0;
}

void ZoomTest::zoomArgument() {
  QFETCH(QString, argument);
  QFETCH(double, zoom);
  ZoomFor z(1);
  QCOMPARE(tk::takeZoomArgument({QStringLiteral("tikko"), argument}), zoom != 1);
  QCOMPARE(tk::zoom(), zoom);
  tk::setZoom(100);  // the same range for a factor set directly
  tk::setZoom(0.1);
  QCOMPARE(tk::zoom(), zoom);
}

// The tests create widgets, so they need the application object that this main provides.
QTEST_MAIN(ZoomTest)
#include "tst_zoom.moc"
