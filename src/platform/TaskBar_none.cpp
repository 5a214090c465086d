// Desktops we cannot ask keep their task-bar buttons.
#include "platform/TaskBar.h"

namespace platform {

void keepOffTaskBar(QWindow*) {}

}  // namespace platform
