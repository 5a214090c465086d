#include "platform/Fonts.h"

namespace platform {

void warmUpFonts() {}

}  // namespace platform
