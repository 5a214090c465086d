// Volume button: placeholder until the volume button lands.
#include "app/Form1.h"

void Form1::buildVolume() {}
void Form1::MemuVolume_Click() {}
void Form1::Volumeon_Click() {}
void Form1::Volumeoff_Click() {}
void Form1::CloseVolumeProgram() {}
void Form1::volume_Click() {}
