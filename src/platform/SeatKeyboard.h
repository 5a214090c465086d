#pragma once
// Whether the Wayland compositor's seat has a keyboard now. Qt takes a keyboard's going (one
// unplugged; the virtual keyboard of a key-sending program that ends) for the focus leaving
// our window, while the compositor still has that window in front: the window keeper asks
// this to tell the two apart.

namespace platform::wayland {

// True where it cannot be told (no Wayland connection, a build without Wayland's client
// library). Call on the GUI thread.
bool seatHasKeyboard();

}  // namespace platform::wayland
