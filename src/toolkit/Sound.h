#pragma once
// The two things every window does with its multimedia devices.

#include <QString>

class MediaControl;

namespace tk {

// Readies a device as a window's load handler does before its "open": out of the tab order,
// no notification, waiting for each command, not shared, of `type` on `file`.
void prepareDevice(MediaControl* device, const QString& type, const QString& file);

// "play" and at once "prev": the whole sound is heard, and the next "play" starts it from the
// beginning. A device that never opened plays nothing.
void sound(MediaControl* device);

}  // namespace tk
