/*
 * Drives a media device through its property setters and command strings.
 */
#include "toolkit/Sound.h"

#include "media/MediaControl.h"

namespace tk {

// Sends no open command; that is left to the caller.
void prepareDevice(MediaControl* device, const QString& type, const QString& file) {
  device->setTabStop(false);
  device->setNotify(false);
  device->setWait(true);
  device->setShareable(false);
  device->setDeviceType(type);
  device->setFileName(file);
}

void sound(MediaControl* device) {
  device->setCommand(QStringLiteral("play"));
  device->setCommand(QStringLiteral("prev"));
}

}  // namespace tk
