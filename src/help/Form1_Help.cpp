// Instructions and About: placeholder.
#include "app/Form1.h"

void Form1::buildHelp() {}
void Form1::insthelp_Click() {}
void Form1::aboutmenu_Click() {}
