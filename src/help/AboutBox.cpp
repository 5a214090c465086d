/*
 * Hands one fixed line of text to the program's message box.
 */
#include "help/AboutBox.h"

#include "platform/MessageBox.h"

namespace AboutBox {

void show() { platform::showMessage(QStringLiteral("Tikko  by the Tikko team")); }

}  // namespace AboutBox
