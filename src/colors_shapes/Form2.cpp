#include "colors_shapes/Form2.h"

Form2::Form2() { setObjectName(QStringLiteral("Form2")); }
