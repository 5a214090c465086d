#pragma once
// A window's back buffer is as large as the window: megabytes on a full screen. Left to
// itself, the first frame drawn into it waits for the system to provide each page in turn,
// one page fault at a time (most of a full-screen window's first frame).

class QWidget;

namespace platform {

// Makes the native window of top-level `window` and its back buffer at the window's present
// size, and has the buffer's pages provided on another core while the program goes on. Call
// before the window is shown; drawing into the buffer meanwhile is safe (the pages' contents
// are left as they are). Where this cannot help, it only makes the native window.
void prepareBackBuffer(QWidget& window);

// Waits until every preparation has ended (each takes a few milliseconds).
void endBackBufferPreparation();

}  // namespace platform
