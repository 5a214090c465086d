// Voice recorder: placeholder until the recorder lands.
#include "app/Form1.h"

void Form1::buildRecorder() {
  Label3 = new tk::Label(client());
  Label3->setObjectName(QStringLiteral("Label3"));
  Label4 = new tk::Label(client());
  Label4->setObjectName(QStringLiteral("Label4"));
}
void Form1::Menurecorder_Click() {}
void Form1::RecordPlay_Click() {}
void Form1::menrecord_Click() {}
void Form1::mennorecord_Click() {}
void Form1::ApplyRecorderSwitch() {}
void Form1::MMControl27_RecordClick() {}
void Form1::MMControl27_PlayClick() {}
void Form1::Timer1_Timer() {}
