#pragma once
// While the key lock is set, the keyboard's Menu key opens no context menu: the window system
// turns the key into a context-menu request for the focused widget, and a text box's own
// Undo/Copy/Paste menu would hold every key after it until it closes. Every variant of the key
// lock calls this as it is set and cleared.

namespace platform {

void holdMenuKey(bool on);

}  // namespace platform
