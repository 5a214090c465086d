// Background music: placeholder until the music lands.
#include "app/Form1.h"

void Form1::buildMusicStrip() {}
void Form1::Label7_Click() {}
void Form1::Label8_Click() {}
void Form1::Label9_Click() {}
void Form1::StartTune() {}
void Form1::Stopmusic_Click() {}
void Form1::MMControl41_StatusUpdate() {}
