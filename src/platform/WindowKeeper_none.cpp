// Window systems without a way to watch or ask leave each window as the toolkit shows it.
#include "platform/WindowKeeper.h"

namespace platform {

void keepWindow(QWindow*) {}
void releaseWindow(QWindow*) {}

}  // namespace platform
