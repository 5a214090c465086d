#pragma once
// The windows were drawn for a 640x480 screen (9600x7200 twips). On any other screen every
// window shows that design scaled by one factor, the zoom, so that it fills the screen in one
// dimension: min(screen width / 640, screen height / 480), in the desktop's logical pixels (a
// desktop that sets a device-pixel ratio multiplies it once more on the way to the screen).
// The zoom follows the screen the windows are on (tk::ScreenWatch recomputes it whenever that
// screen changes, and the windows lay themselves out again); `--zoom=N` or TIKKO_ZOOM=N fix it
// instead. At zoom 1 every place and size is exactly the design's twips / 15.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace tk {

inline constexpr QSize designPixels(640, 480);

// The program's zoom; read from TIKKO_ZOOM or the primary screen at the first call.
double zoom();
// Chooses the zoom (the command line's --zoom); a value that is no number above 0 is ignored.
// A chosen zoom no longer follows the screen.
void setZoom(double factor);
// The zoom that shows the design on a screen of `size` logical pixels, filling one dimension.
double zoomFor(QSize size);
// Takes the zoom for a screen of `size`, unless a zoom was chosen; true when it changed.
bool followScreenSize(QSize size);

// The grown-up parts (menu bar, message boxes, the About box, scroll bars) keep the desktop's
// size where it scales them itself (a device-pixel ratio above 1); elsewhere they grow with the
// zoom, moderately: max(1, zoom / 2).
double grownUpScale(double devicePixelRatio);
// Reads "--zoom=N" among the program's arguments; true when one was given and taken.
bool takeZoomArgument(const QStringList& arguments);

// A length in twips on the screen: zoom x twips / 15, rounded.
int zoomed(int twips);
// A design rectangle in twips on the screen. Its edges are rounded one by one, so rectangles
// that meet in the design meet on the screen, with no seam and no overlap.
QRect zoomedRect(int left, int top, int width, int height);
// A length in design pixels (an outline, a chalk width) on the screen, at least 1.
int zoomedWidth(int pixels);
// The design's size on the screen.
QSize zoomedDesign();

}  // namespace tk
