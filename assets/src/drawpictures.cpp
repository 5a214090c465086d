// Draws every picture of the program: the teddy icons and pointers of the program directory,
// the 18 shape bitmaps, and the pictures stored with the windows (assets/stored/).
//
// Usage: tikko_drawpictures OUTDIR          writes OUTDIR/* and OUTDIR/stored/*
//        tikko_drawpictures --icons OUTDIR  writes the desktop's icon of the program in the
//                                           hicolor theme's sizes, OUTDIR/<n>x<n>/apps/tikko.png

#include "Teddy.h"
#include "WindowsImages.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace pictures;

namespace {

constexpr int iconSizes[] = {32, 64, 128};
// The sizes a desktop's menus, launchers and software centres look for.
constexpr int desktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The friendly rounded font of the title and the labels; the generator refuses to guess
// another one, so that the pictures come out the same on every machine.
const char* const roundFont = "Comic Neue";
const char* const plainFont = "DejaVu Sans";

QFont font(const char* family, qreal pixels, bool bold = true) {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(int(std::lround(pixels)));
  f.setBold(bold);
  return f;
}

QImage canvas(int w, int h, QColor background = Qt::transparent) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(background);
  return image;
}

// A one-pixel rim of `colour` around everything drawn, so that a pointer shows on any
// background, dark or light.
QImage withHalo(const QImage& picture, const QColor& colour) {
  const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
  QImage out = canvas(src.width(), src.height());
  QPainter p(&out);
  QImage rim(src.size(), QImage::Format_ARGB32);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      int a = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (src.valid(x + dx, y + dy)) a = std::max(a, qAlpha(src.pixel(x + dx, y + dy)));
      rim.setPixel(x, y, qRgba(colour.red(), colour.green(), colour.blue(), a));
    }
  }
  p.drawImage(0, 0, rim);
  p.drawImage(0, 0, src);
  return out;
}

// ---- the teddy pictures ------------------------------------------------------------------

QImage teddyPicture(int size, const Teddy& teddy) {
  QImage image = canvas(size, size);
  QPainter p(&image);
  drawTeddy(p, QRectF(0, 0, size, size), teddy);
  return image;
}

// A teddy holding a pointer stick whose tip is at the top-left corner. As a pointer, that
// pixel is the hot spot.
QImage teddyWithStick(int size, const Fur& fur, const QColor& stick) {
  QImage image = canvas(size, size);
  QPainter p(&image);
  const qreal s = size / 32.0;
  Teddy t{fur, Pose::Pointing, stick, QPointF(1.0 * s, 1.0 * s)};
  drawTeddy(p, QRectF(7 * s, 6 * s, 25 * s, 26 * s), t);
  return image;
}

QImage teddyPointer(const Fur& fur, const QColor& stick, const QColor& halo) {
  return withHalo(teddyWithStick(32, fur, stick), halo);
}

// ---- pointers for the ChalkBoard's tools ------------------------------------------------

QPainterPath polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

// A paint brush lying from the top-right to its tip at the bottom-left, (1, 30).
QImage brushPointer() {
  QImage image = canvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(1, 30);
  p.rotate(-45);  // the brush lies along +x from its tip
  const QPen outline(QColor(40, 30, 20), 1.0);
  p.setPen(outline);
  p.setBrush(QColor(214, 48, 49));  // handle
  p.drawRoundedRect(QRectF(15, -2.6, 26, 5.2), 2.4, 2.4);
  p.setBrush(QColor(200, 200, 210));  // metal band
  p.drawRect(QRectF(10, -3.2, 6, 6.4));
  p.setBrush(QColor(30, 110, 230));  // bristles dipped in blue paint
  QPainterPath bristles;
  bristles.moveTo(10.5, -3.2);
  bristles.cubicTo(5, -3.4, 2, -1.5, 0, 0);
  bristles.cubicTo(2, 1.5, 5, 3.4, 10.5, 3.2);
  bristles.closeSubpath();
  p.drawPath(bristles);
  p.end();
  return withHalo(image, Qt::white);
}

// A yellow pencil with a pink eraser at its top end and its point at (1, 30).
QImage pencilPointer() {
  QImage image = canvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(1, 30);
  p.rotate(-45);
  p.setPen(QPen(QColor(40, 30, 20), 1.0));
  p.setBrush(QColor(240, 190, 140));  // sharpened wood
  p.drawPath(polygon({{0, 0}, {8, -3.3}, {8, 3.3}}));
  p.setBrush(QColor(50, 50, 60));  // lead
  p.drawPath(polygon({{0, 0}, {3, -1.25}, {3, 1.25}}));
  p.setBrush(QColor(255, 204, 0));  // body
  p.drawRect(QRectF(8, -3.3, 21, 6.6));
  p.setBrush(QColor(190, 190, 200));  // metal band
  p.drawRect(QRectF(29, -3.6, 4, 7.2));
  p.setBrush(QColor(250, 140, 160));  // eraser
  p.drawRoundedRect(QRectF(33, -3.6, 6, 7.2), 2, 2);
  p.end();
  return withHalo(image, Qt::white);
}

// A framed bar as thick as the chalk it chooses, centred on (16, 16).
QImage barPointer(int thickness) {
  QImage image = canvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 30, 30), 2));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(2, 7, 28, 18), 3, 3);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRect(QRect(6, 16 - thickness / 2, 20, thickness));
  return image;
}

// ---- small icons ----------------------------------------------------------------------------

// The word GO above a red car.
QImage goIcon() {
  QImage image = canvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath word;
  word.addText(0, 0, font(plainFont, 14), QStringLiteral("GO"));
  const QRectF r = word.boundingRect();
  word.translate(16 - r.center().x(), 7 - r.center().y());
  p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(word);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 150, 40));
  p.drawPath(word);

  const QPen line(QColor(60, 0, 0), 1.0);
  p.setPen(line);
  p.setBrush(QColor(230, 30, 30));
  QPainterPath body;
  body.moveTo(1.5, 27);
  body.lineTo(1.5, 23);
  body.quadTo(2, 20.5, 6, 20.5);
  body.lineTo(9, 20.5);
  body.lineTo(12, 16);
  body.lineTo(21, 16);
  body.lineTo(24.5, 20.5);
  body.quadTo(30.5, 21, 30.5, 24);
  body.lineTo(30.5, 27);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor(170, 225, 255));  // windows
  p.drawPath(polygon({{12.5, 20}, {13, 17.3}, {16, 17.3}, {16, 20}}));
  p.drawPath(polygon({{17.5, 20}, {17.5, 17.3}, {20.4, 17.3}, {22.6, 20}}));
  for (const qreal x : {8.5, 23.5}) {  // wheels
    p.setBrush(QColor(25, 25, 25));
    p.drawEllipse(QPointF(x, 27.5), 3.6, 3.6);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(x, 27.5), 1.4, 1.4);
  }
  return image;
}

// The teddy's head with a paw up: hello.
QImage helloIcon() {
  QImage image = canvas(32, 32);
  QPainter p(&image);
  drawTeddy(p, QRectF(-1, 1, 34, 34), Teddy{brownFur, Pose::Waving});
  return image;
}

// Four letter and number tiles in the board's colours.
QImage boardIcon() {
  QImage image = canvas(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  struct Tile { int x, y; QColor colour; const char* text; };
  const Tile tiles[] = {{0, 0, QColor(0, 255, 0), "A"}, {17, 0, QColor(255, 255, 0), "B"},
                        {0, 17, QColor(0, 255, 255), "1"}, {17, 17, QColor(255, 0, 255), "2"}};
  for (const Tile& t : tiles) {
    const QRectF r(t.x + 0.5, t.y + 0.5, 14, 14);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(t.colour);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::black);
    p.setFont(font(plainFont, 12));
    p.drawText(r.adjusted(0, 0, 0, 0.5), Qt::AlignCenter, QString::fromLatin1(t.text));
  }
  return image;
}

// ---- shapes on black ---------------------------------------------------------------------

enum class Shape { Triangle, Diamond, Star };

QPainterPath shapePath(Shape shape, QSizeF size) {
  const qreal w = size.width(), h = size.height(), m = 10;  // margin
  switch (shape) {
    case Shape::Triangle:
      return polygon({{w / 2, m}, {w - m, h - m - 4}, {m, h - m - 4}});
    case Shape::Diamond:
      return polygon({{w / 2, m - 2}, {w - m - 8, h / 2}, {w / 2, h - m + 2}, {m + 8, h / 2}});
    case Shape::Star: {
      QPolygonF star;
      const QPointF centre(w / 2, h / 2 + h * 0.04);
      const qreal outer = std::min(w, h) / 2 - m + 4, inner = outer * 0.45;
      for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal r = i % 2 ? inner : outer;
        star << centre + QPointF(std::cos(a) * r, std::sin(a) * r);
      }
      QPainterPath path;
      path.addPolygon(star);
      path.closeSubpath();
      return path;
    }
  }
  return {};
}

QImage shapePicture(Shape shape, QColor colour, QSize size) {
  QImage image = canvas(size.width(), size.height(), Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));  // softer corners
  p.setBrush(colour);
  p.drawPath(shapePath(shape, size));
  return image;
}

// The shape in shades from black to the colour, as a 256-colour palette bitmap.
QImage toRamp(const QImage& picture, QColor colour) {
  QImage out(picture.size(), QImage::Format_Indexed8);
  QList<QRgb> ramp;
  for (int i = 0; i < 256; ++i)
    ramp << qRgb(colour.red() * i / 255, colour.green() * i / 255, colour.blue() * i / 255);
  out.setColorTable(ramp);
  const int strongest = std::max({colour.red(), colour.green(), colour.blue()});
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      const int level = std::max({qRed(c), qGreen(c), qBlue(c)});
      out.setPixel(x, y, uint(std::clamp(level * 255 / strongest, 0, 255)));
    }
  }
  return out;
}

// ---- the title ---------------------------------------------------------------------------

// The title's 16 colours. The picture is drawn without smoothing, so every pixel is one of
// them exactly.
const QRgb titleColours[16] = {
    qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(150, 210, 255), qRgb(96, 196, 80),
    qRgb(40, 120, 50),   qRgb(255, 255, 0),   qRgb(255, 150, 0),   qRgb(255, 0, 0),
    qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(0, 255, 0),     qRgb(196, 132, 70),
    qRgb(84, 48, 20),    qRgb(241, 212, 165), qRgb(236, 150, 130), qRgb(30, 50, 120),
};

int nearestTitleColour(QRgb c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = qRed(c) - qRed(titleColours[i]), dg = qGreen(c) - qGreen(titleColours[i]),
               db = qBlue(c) - qBlue(titleColours[i]);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

QImage titlePicture() {
  const QColor sky(titleColours[2]), grass(titleColours[3]), darkGrass(titleColours[4]),
      navy(titleColours[15]);
  QImage image = canvas(500, 400, sky);
  QPainter p(&image);

  // Sun, clouds and a grassy hill.
  p.setPen(QPen(QColor(titleColours[6]), 5, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 12; ++i) {
    const qreal a = i * M_PI / 6;
    p.drawLine(QPointF(445 + 42 * std::cos(a), 52 + 42 * std::sin(a)),
               QPointF(445 + 56 * std::cos(a), 52 + 56 * std::sin(a)));
  }
  p.setPen(QPen(QColor(titleColours[6]), 3));
  p.setBrush(QColor(titleColours[5]));
  p.drawEllipse(QPointF(445, 52), 33, 33);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  for (const QPointF c : {QPointF(70, 40), QPointF(300, 28)}) {
    p.drawEllipse(c, 34, 16);
    p.drawEllipse(c + QPointF(-26, 8), 22, 12);
    p.drawEllipse(c + QPointF(26, 7), 24, 13);
  }
  p.setPen(QPen(darkGrass, 3));
  p.setBrush(grass);
  p.drawEllipse(QRectF(-120, 270, 740, 300));

  // The name, one letter on each toy block, in the colours of the board's tiles.
  const QRgb blockColours[] = {titleColours[10], titleColours[5], titleColours[9],
                               titleColours[7], titleColours[8]};
  const QString name = QStringLiteral("Tikko");
  const qreal tilts[] = {-8, 5, -4, 7, -6};
  for (int i = 0; i < name.size(); ++i) {
    p.save();
    p.translate(82 + i * 84, 126 + (i % 2 ? 8 : -4));
    p.rotate(tilts[i]);
    p.setPen(QPen(navy, 4, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(QColor(blockColours[i]));
    p.drawRoundedRect(QRectF(-39, -39, 78, 78), 11, 11);
    QPainterPath letter;
    letter.addText(0, 0, font(roundFont, 88), name.mid(i, 1));
    const QRectF r = letter.boundingRect();
    letter.translate(-r.center());
    p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letter);
    p.setPen(QPen(navy, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));  // a bolder stroke
    p.setBrush(navy);
    p.drawPath(letter);
    p.restore();
  }

  // The teddy, waving hello from the hill, and a few letters in the grass.
  drawTeddy(p, QRectF(28, 196, 190, 190), Teddy{brownFur, Pose::Waving});
  const struct { qreal x, y; int colour; const char* text; } scattered[] = {
      {262, 268, 7, "A"}, {318, 254, 15, "B"}, {374, 266, 8, "C"}, {428, 258, 6, "1"},
      {468, 276, 9, "2"}};
  for (const auto& s : scattered) {
    QPainterPath letter;
    letter.addText(0, 0, font(roundFont, 40), QString::fromLatin1(s.text));
    letter.translate(QPointF(s.x, s.y) - letter.boundingRect().center());
    p.setPen(QPen(navy, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(titleColours[s.colour]));
    p.drawPath(letter);
  }

  // The credit.
  p.setPen(navy);
  p.setFont(font(roundFont, 30));
  p.drawText(QRectF(200, 318, 290, 50), Qt::AlignCenter, QStringLiteral("by the Tikko team"));
  p.end();

  QImage indexed(image.size(), QImage::Format_Indexed8);
  indexed.setColorTable(QList<QRgb>(std::begin(titleColours), std::end(titleColours)));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      indexed.setPixel(x, y, uint(nearestTitleColour(image.pixel(x, y))));
  return indexed;
}

// ---- writing -----------------------------------------------------------------------------

bool save(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "pictures: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

std::vector<QImage> allSizes(const std::function<QImage(int)>& draw) {
  std::vector<QImage> images;
  for (int size : iconSizes) images.push_back(draw(size));
  return images;
}

bool fontsPresent() {
  for (const char* family : {roundFont, plainFont}) {
    if (QFontInfo(font(family, 20)).family() != QString::fromLatin1(family)) {
      std::fprintf(stderr, "pictures: the font \"%s\" is not installed\n", family);
      return false;
    }
  }
  return true;
}

// The sitting teddy of the board, as PNG files of the hicolor icon theme. It draws no text,
// so it needs neither a window system nor the fonts, and can run in any build.
int writeDesktopIcons(const QDir& out) {
  bool ok = true;
  for (int size : desktopIconSizes) {
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    const QString path = out.filePath(folder + QStringLiteral("/tikko.png"));
    if (!out.mkpath(folder) || !teddyPicture(size, Teddy{brownFur, Pose::Sitting}).save(path, "PNG")) {
      std::fprintf(stderr, "pictures: cannot write %s\n", qPrintable(path));
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && qstrcmp(argv[1], "--icons") == 0)
    return writeDesktopIcons(QDir(QString::fromLocal8Bit(argv[2])));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tikko_drawpictures OUTDIR | --icons OUTDIR\n");
    return 2;
  }
  if (!fontsPresent()) return 1;
  const QDir out(QString::fromLocal8Bit(argv[1]));
  out.mkpath(QStringLiteral("stored"));
  const auto file = [&](const char* name) { return out.filePath(QString::fromLatin1(name)); };
  bool ok = true;

  // The program directory's teddy pictures and pointers.
  const auto teddyIcon = [](Pose pose) {
    return iconFile(allSizes([pose](int s) { return teddyPicture(s, Teddy{brownFur, pose}); }));
  };
  ok &= save(file("TEDDY.ICO"), teddyIcon(Pose::Sitting));
  ok &= save(file("TEDHONO.ICO"), teddyIcon(Pose::OhOh));
  ok &= save(file("TEDBYE.ICO"), teddyIcon(Pose::Waving));
  const QPoint topLeft(0, 0);
  ok &= save(file("teddy.cur"),
             iconFile({teddyPointer(blackFur, QColor(60, 60, 60), Qt::white)}, topLeft));
  ok &= save(file("teddy2.cur"),
             iconFile({teddyPointer(whiteFur, QColor(245, 245, 245), QColor(60, 60, 60))}, topLeft));

  // The 18 shapes in the six colours of the Colors and Shapes window.
  struct ColourRow { const char* part; QColor colour; };
  const ColourRow colours[] = {{"red", QColor(255, 0, 0)},      {"green", QColor(0, 255, 0)},
                               {"blue", QColor(0, 0, 255)},     {"yel", QColor(255, 255, 0)},
                               {"org", QColor(255, 128, 0)},    {"purp", QColor(255, 0, 255)}};
  struct ShapeRow { const char* prefix; Shape shape; };
  const ShapeRow shapes[] = {{"tri", Shape::Triangle}, {"dia", Shape::Diamond}, {"str", Shape::Star}};
  for (const ShapeRow& s : shapes) {
    for (const ColourRow& c : colours) {
      const QString name = QString::fromLatin1(s.prefix) + QString::fromLatin1(c.part) + ".bmp";
      ok &= save(out.filePath(name), bmpFile(shapePicture(s.shape, c.colour, {184, 183}), 24));
    }
  }

  // Pictures stored with the windows.
  const QColor yellow(255, 255, 0), cyan(0, 255, 255);
  const auto redTeddyWithStick = iconFile(allSizes([](int s) {
    return teddyWithStick(s, redFur, QColor(150, 92, 40));
  }));
  ok &= save(file("stored/title.bmp"), bmpFile(titlePicture(), 4));
  ok &= save(file("stored/board.ico"), iconFile({boardIcon()}));
  ok &= save(file("stored/board.cur"),
             iconFile({teddyPointer(redFur, QColor(150, 92, 40), Qt::white)}, topLeft));
  ok &= save(file("stored/go.ico"), iconFile({goIcon()}));
  ok &= save(file("stored/label2.ico"), iconFile({helloIcon()}));
  ok &= save(file("stored/teddy.ico"), teddyIcon(Pose::Sitting));
  ok &= save(file("stored/cs_image1.bmp"),
             bmpFile(shapePicture(Shape::Triangle, yellow, {184, 183}), 24));
  ok &= save(file("stored/cs_image2.bmp"), bmpFile(shapePicture(Shape::Triangle, cyan, {184, 183}), 24));
  ok &= save(file("stored/cs_image3.bmp"),
             bmpFile(toRamp(shapePicture(Shape::Diamond, cyan, {184, 183}), cyan), 8));
  ok &= save(file("stored/cs_image4.bmp"), bmpFile(shapePicture(Shape::Star, cyan, {186, 186}), 24));
  ok &= save(file("stored/cs_image5.ico"), redTeddyWithStick);
  ok &= save(file("stored/chalk_teddy.ico"), redTeddyWithStick);
  ok &= save(file("stored/chalk.cur"),
             iconFile({teddyPointer(whiteFur, QColor(255, 220, 0), QColor(60, 60, 60))}, topLeft));
  ok &= save(file("stored/brush.cur"), iconFile({brushPointer()}, QPoint(1, 30)));
  ok &= save(file("stored/eraser.cur"), iconFile({pencilPointer()}, QPoint(1, 30)));
  ok &= save(file("stored/bar_thin.cur"), iconFile({barPointer(2)}, QPoint(16, 16)));
  ok &= save(file("stored/bar_medium.cur"), iconFile({barPointer(5)}, QPoint(16, 16)));
  ok &= save(file("stored/bar_thick.cur"), iconFile({barPointer(8)}, QPoint(16, 16)));
  return ok ? 0 : 1;
}
