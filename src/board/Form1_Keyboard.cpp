// The keystroke box and key preview: placeholder until the board lands.
#include "app/Form1.h"

void Form1::buildKeyboard() {
  Text1 = new tk::TextBox(client());
  Text1->setObjectName(QStringLiteral("Text1"));
}
void Form1::Text1_Change() {}
void Form1::Form_KeyDown(int, int) {}
bool Form1::eventFilter(QObject* watched, QEvent* event) { return tk::Form::eventFilter(watched, event); }
