// Instructions and About, the board's "Help" menu. Its items come from the board's menu
// table; nothing of the help lies on the board itself.
#include "app/Form1.h"

#include "help/ReadMe.h"
#include "platform/MessageBox.h"

void Form1::buildHelp() {}

void Form1::insthelp_Click() { ReadMe::showInstructions(); }

void Form1::aboutmenu_Click() { platform::showMessage(QStringLiteral("Tikko  by the Tikko team")); }
