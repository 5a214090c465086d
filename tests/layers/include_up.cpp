// Built as a file of src/board: the board window's header lies a floor above, so the build
// must not find it.
#include "app/BoardWindow.h"

int layerProbeUp() { return sizeof(BoardWindow) > 0 ? 0 : 1; }
