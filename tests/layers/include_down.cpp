// Built as a file of src/board: a header of a floor below it is found.
#include "toolkit/Form.h"

int layerProbeDown() { return sizeof(tk::Form) > 0 ? 0 : 1; }
