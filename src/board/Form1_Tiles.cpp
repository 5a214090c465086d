// Tiles and the board's click responses: placeholder until the board lands.
#include "app/Form1.h"

void Form1::buildTiles() {
  Label1 = new tk::Label(client());
  Label1->setObjectName(QStringLiteral("Label1"));
}
void Form1::SayTile(int, const QString& text) { Label1->setCaption(text); }
void Form1::SayOhOh() {}
void Form1::Label1_Click() {}
void Form1::Label2_Click() {}
void Form1::Form_Click() {}
