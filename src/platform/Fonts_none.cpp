/*
 * Does nothing, at start or end: no thread is started, so none is joined.
 */
#include "platform/Fonts.h"

namespace platform {

void warmUpFonts() {}
void endFontWarmUp() {}

}  // namespace platform
