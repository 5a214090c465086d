// Window systems without a way to ask keep the frame the toolkit gives.
#include "platform/ControlBox.h"

namespace platform {

void removeControlBox(QWindow*) {}

}  // namespace platform
