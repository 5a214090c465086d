// Twips and colours as the window tables write them.
#include "toolkit/Units.h"

#include <QTest>

// Checks the conversions from twips to pixels, between QColor and colour numbers with red in the
// lowest byte, and from "&H" text to such a number. Each test runs over the rows of its data slot.
// The functions are called with plain values and no widget is made, so the program runs without an
// application object.
class UnitsTest : public QObject {
  Q_OBJECT

 private slots:
  void toPixels_data();
  void toPixels();
  void colours_data();
  void colours();
  void parseHexColor_data();
  void parseHexColor();
};

void UnitsTest::toPixels_data() {
  QTest::addColumn<int>("twips");
  QTest::addColumn<int>("pixels");
  QTest::newRow("zero") << 0 << 0;
  // A pixel is 15 twips (1440 / 96), so no whole number of twips is exactly half: 7 is below 7.5
  // and 8 is above it.
  QTest::newRow("just under half a pixel") << 7 << 0;
  QTest::newRow("half a pixel rounds up") << 8 << 1;
  QTest::newRow("one pixel") << 15 << 1;
  QTest::newRow("an inch") << 1440 << 96;
  QTest::newRow("Label1's left edge") << 4545 << 303;
  QTest::newRow("negative, under half") << -7 << 0;
  // Rounding mirrors around zero. Adding 7 and dividing by 15 would give 0 here, because C++
  // division drops the fraction towards zero.
  QTest::newRow("negative, half rounds away") << -8 << -1;
  QTest::newRow("negative screen offset") << -210 << -14;
}

void UnitsTest::toPixels() {
  QFETCH(int, twips);
  QFETCH(int, pixels);
  QCOMPARE(tk::toPixels(twips), pixels);
}

void UnitsTest::colours_data() {
  QTest::addColumn<uint>("bgr");
  QTest::addColumn<QColor>("colour");
  // Read from the low byte up: FF is red, 80 green, 80 blue.
  QTest::newRow("board pink") << 0x008080FFu << QColor(255, 128, 128);
  QTest::newRow("yellow") << 0x0000FFFFu << QColor(255, 255, 0);
  QTest::newRow("blue in the high byte") << 0x00FF0000u << QColor(0, 0, 255);
  QTest::newRow("text box") << 0x00C0C0FFu << QColor(255, 192, 192);
}

void UnitsTest::colours() {
  QFETCH(uint, bgr);
  QFETCH(QColor, colour);
  QCOMPARE(tk::toColor(bgr), colour);
  // QColor::rgb() carries an alpha of 255 in its top byte, which must not reach the result.
  QCOMPARE(tk::fromRgb(colour.rgb()), tk::BgrColor(bgr));
}

void UnitsTest::parseHexColor_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<uint>("bgr");
  QTest::newRow("six digits") << "&H0080FF" << true << 0x0080FFu;
  QTest::newRow("eight digits") << "&H00FFFF00" << true << 0x00FFFF00u;
  QTest::newRow("small h and letters") << "&hff" << true << 0xFFu;
  QTest::newRow("no digits") << "&H" << false << 0u;
  QTest::newRow("no prefix") << "0080FF" << false << 0u;
  QTest::newRow("not hex") << "&HGG" << false << 0u;
  QTest::newRow("beyond 24 bits") << "&H01000000" << false << 0u;
  // Nine digits are refused for their number alone, since the value would fit in 24 bits.
  QTest::newRow("too long") << "&H000FFFFFF" << false << 0u;
  QTest::newRow("sign") << "&H-1" << false << 0u;
}

void UnitsTest::parseHexColor() {
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(uint, bgr);
  // A start value that no row expects, so that a failed parse can be seen to leave the output
  // untouched.
  tk::BgrColor out = 0xABCDEF;
  QCOMPARE(tk::parseHexColor(text, &out), ok);
  QCOMPARE(out, ok ? tk::BgrColor(bgr) : tk::BgrColor(0xABCDEF));
}

QTEST_APPLESS_MAIN(UnitsTest)
#include "tst_units.moc"
