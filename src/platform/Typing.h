#pragma once
// Qt's compose input method (X11 and Wayland without an input-method server) reads the
// locale's compose table, thousands of lines, at the first key pressed: that key then comes
// a few milliseconds later than any other, in sound and picture alike. prepareTyping has the
// table read now. Call it once the first frame is on the screen, with the focus in a box
// that takes typing (the input method only serves such a box). Where another input method
// runs, or none, it does nothing.

namespace platform {

void prepareTyping();

}  // namespace platform
