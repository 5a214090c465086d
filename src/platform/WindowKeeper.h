#pragma once
// Keeping a full-screen window of ours where the child needs it: full screen on its screen,
// on every workspace, above the desktop's panels and docks, in front and active. The desktop
// may take any of that away at any time (a workspace switch, "show the desktop", full screen
// removed, another program's window coming to the front); the keeper watches what the
// window system reports and puts the state back, again and again, as long as the window is
// shown. Where the window system offers no way to watch or ask, nothing happens.
//
// The front is taken back only from other programs' windows: our own message boxes and the
// About box, and the program we started for the grown-up (the volume control), keep it while
// they are active.

class QWindow;

namespace platform {

// Holds `window` from now until releaseWindow. Call when it is about to be shown (QWidget's
// Show event: the native window exists, not mapped yet); calling again for a held window
// does nothing.
void keepWindow(QWindow* window);

// Stops holding `window`. Call when it is hidden (QWidget's Hide event) or before it goes;
// a window that is not held is ignored.
void releaseWindow(QWindow* window);

}  // namespace platform
