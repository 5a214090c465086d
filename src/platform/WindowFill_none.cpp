// Window systems that keep a window's last drawing, or draw their own background, show no
// black window meanwhile.
#include "platform/WindowFill.h"

namespace platform {

void fillWhenMapped(QWindow*, const QColor&) {}

}  // namespace platform
