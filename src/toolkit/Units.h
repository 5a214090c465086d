#pragma once
// Places and sizes in the window tables are in twips (1440 to the inch, 15 to a
// device-independent pixel); colours are written &H00BBGGRR, blue in the high byte.

#include <QColor>
#include <QRect>
#include <QStringView>
#include <cstdint>

namespace tk {

inline constexpr int twipsPerPixel = 15;

constexpr int toPixels(int twips) {
  return twips >= 0 ? (twips + twipsPerPixel / 2) / twipsPerPixel
                    : -((-twips + twipsPerPixel / 2) / twipsPerPixel);
}
constexpr int toTwips(int pixels) { return pixels * twipsPerPixel; }

// A control's rectangle, given left, top, width, height in twips.
constexpr QRect twipsRect(int left, int top, int width, int height) {
  return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// &H00BBGGRR.
using BgrColor = std::uint32_t;
inline constexpr BgrColor noColor = 0xFFFFFFFFu;  // "the toolkit's default"

constexpr QRgb toRgb(BgrColor bgr) {
  return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
inline QColor toColor(BgrColor bgr) { return QColor(toRgb(bgr)); }
constexpr BgrColor fromRgb(QRgb rgb) {
  return BgrColor(qRed(rgb)) | (BgrColor(qGreen(rgb)) << 8) | (BgrColor(qBlue(rgb)) << 16);
}

// Reads a colour written as text in &H notation ("&H0080FF"); false when it is not one.
bool parseHexColor(QStringView text, BgrColor* out);

}  // namespace tk
