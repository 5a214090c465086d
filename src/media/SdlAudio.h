#pragma once
// SDL's audio subsystem, started once and only when a device first opens: no video, no
// signal handlers of SDL's own (they would swallow Ctrl+C and SIGTERM), and SDL's and
// ALSA's messages routed to our log instead of the terminal.

namespace media {

// True when SDL audio is up (with whatever driver it found).
bool initSdlAudio();
// Shuts SDL's audio down, and with it the threads SDL started for it (its drivers watch for
// devices coming and going on threads of their own); every device must be closed first.
// The next initSdlAudio() starts it again.
void quitSdlAudio();
// Frees what SDL keeps for the calling thread (its error text among it): a thread SDL did not
// start calls it before it ends, or that memory stays behind.
void endSdlOnThisThread();

}  // namespace media
