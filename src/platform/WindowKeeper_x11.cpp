#include "platform/WindowKeeperVariants.h"

namespace platform::x11 {

void keepWindow(QWindow*) {}
void releaseWindow(QWindow*) {}

}  // namespace platform::x11
