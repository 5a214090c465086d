#pragma once
// Pictures and pointers read from files. Every window reads them anew at each use, and a
// file that cannot be read leaves the picture or pointer as it was: that rule lives here.

#include <QByteArray>
#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

namespace tk {

class Image;

// A bitmap, or an icon's image nearest the size it is drawn at: the smallest that is at least
// `drawn` (only ever scaled down), else the largest; any size given, the largest. A null pixmap
// when the file cannot be read.
QPixmap readPicture(const QString& path, QSize drawn = {});

// Puts the picture of `path` into `image`; on failure the image keeps what it showed.
bool loadPicture(Image* image, const QString& path);

// The hot spot of a Windows cursor file's first image (bytes 10 to 13 of the file);
// nothing when the data is not a cursor file.
std::optional<QPoint> cursorHotSpot(const QByteArray& data);

// A pointer from a cursor file (its own hot spot) or an icon (hot spot top-left), scaled to the
// standard pointer size nearest its size at pointerScale(), in device pixels.
std::optional<QCursor> readCursor(const QString& path);
// The zoom times the main screen's device-pixel ratio.
double pointerScale();

// The standard pointer size (32, 48, 64, 96 or 128 pixels) nearest `pixels`.
int standardPointerSize(double pixels);

// Gives `widget` the pointer of `path`; on failure the widget keeps the pointer it had.
bool loadPointer(QWidget* widget, const QString& path);

}  // namespace tk
