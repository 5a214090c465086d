#pragma once
// How every window readies its multimedia devices; they play through the sound service
// (media/Sounds.h).

#include <QString>

class MediaControl;

namespace tk {

// Readies a device as a window's load handler does before its "open": out of the tab order,
// no notification, waiting for each command, not shared, of `type` on `file`.
void prepareDevice(MediaControl* device, const QString& type, const QString& file);

}  // namespace tk
