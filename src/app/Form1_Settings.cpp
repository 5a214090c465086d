// Grown-up settings and leaving the program: placeholder until the settings land.
#include "app/Form1.h"

void Form1::buildSettings() {}
void Form1::MenuOptionsOn_Click() {}
void Form1::MenuOptionsOff_Click() {}
void Form1::exitop_Click() {}
void Form1::goodbyon_Click() {}
void Form1::goodgyoff_Click() {}
void Form1::Goodbye_Click() {}
void Form1::Goodbye_DblClick() {}
void Form1::curpoint_Click() {}
void Form1::curteddy_Click() {}
