#include "platform/Typing.h"

namespace platform {

void prepareTyping() {}

}  // namespace platform
