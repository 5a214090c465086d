#pragma once
// Reading the system's font configuration takes the UI thread tens of milliseconds at its
// first text. Started at once on another thread, it is ready by the time the first window
// asks for a font; where there is no such configuration to read, nothing happens.

namespace platform {

void warmUpFonts();
// Waits for the reading to end (at once when it has): the program calls it on its way out,
// before the application object goes.
void endFontWarmUp();

}  // namespace platform
