/*
 * Sets a media device's properties before it is opened; the caller still has to open it.
 */
#include "toolkit/Sound.h"

#include "toolkit/MediaControl.h"

namespace tk {

void prepareDevice(MediaControl* device, const QString& type, const QString& file) {
  device->setTabStop(false);
  device->setNotify(false);
  device->setWait(true);
  device->setShareable(false);
  device->setDeviceType(type);
  device->setFileName(file);
}

}  // namespace tk
