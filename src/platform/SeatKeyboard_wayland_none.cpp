// Built without Wayland's client library: the seat cannot be asked.
#include "platform/SeatKeyboard.h"

namespace platform::wayland {

bool seatHasKeyboard() { return true; }

}  // namespace platform::wayland
