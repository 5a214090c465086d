// The board's way to the Colors and Shapes window: placeholder.
#include "app/Form1.h"

void Form1::buildColorShapesEntry() {}
void Form1::colorshapes_Click() {}
