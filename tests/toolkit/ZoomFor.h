#pragma once
// Sets the zoom for one test and puts zoom 1 back after it.

#include "toolkit/Zoom.h"

struct ZoomFor {
  explicit ZoomFor(double factor) { tk::setZoom(factor); }
  ~ZoomFor() { tk::setZoom(1); }
};
