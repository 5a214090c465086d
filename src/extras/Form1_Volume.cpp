// The volume button: a grown-up shows it; each click closes the volume-control program the
// board started before and starts a fresh one. The board never sets a volume itself.
#include "app/Form1.h"
#include "extras/ExtrasTables.h"
#include "platform/MessageBox.h"
#include "platform/Programs.h"
#include "toolkit/Pictures.h"

#include <QPointer>

void Form1::buildVolume() {
  extras::buildExtras(client(), extras::volumeButton);
  volume = tk::control<tk::Label>(client(), "volume");
  Label6 = tk::control<tk::Label>(client(), "Label6");
  connect(volume, &tk::Label::Click, this, &Form1::volume_Click);
  connect(Label6, &tk::Label::Click, this, &Form1::SayOhOh);
}

void Form1::MemuVolume_Click() {
  Volumeon->setEnabled(volume->isHidden());
  Volumeoff->setEnabled(!volume->isHidden());
}

void Form1::Volumeon_Click() {
  volume->show();
  Label6->show();
}

// A volume-control program that is open stays open; the goodbye exit still closes it.
void Form1::Volumeoff_Click() {
  volume->hide();
  Label6->hide();
}

// Handles events while the program closes, so this window may be closed meanwhile.
void Form1::CloseVolumeProgram() {
  if (MyAppid == 0) return;
  QPointer<Form1> self(this);
  if (platform::activateProgram(MyAppid)) platform::closeProgram(MyAppid);
  if (!self) return;
  MyAppid = 0;
}

// The button is hidden while the earlier program closes, so this step is never entered twice.
void Form1::volume_Click() {
  QPointer<Form1> self(this);
  Label1->setCaption(QString());
  if (MyAppid != 0) {
    volume->hide();
    CloseVolumeProgram();
    if (!self) return;
  }
  const platform::StartedProgram started = platform::startProgram(platform::volumeProgram());
  if (started.status == platform::StartStatus::Started) MyAppid = started.taskId;
  tk::loadPicture(Image1, nowDir + QStringLiteral("/TEDBYE.ICO"));
  if (started.status == platform::StartStatus::NotFound)
    platform::showMessage(platform::volumeProgramMissingMessage());
  volume->show();
}
