/*
 * Shows or hides a volume button and its caption from two menu items, and on a click replaces the
 * volume program started earlier with a fresh one. MyAppid ties the steps together: click() stores
 * the task id of a successful start, and closeVolumeProgram() uses it and resets it to 0, meaning
 * nothing to close.
 */
#include "extras/VolumeButton.h"

#include "board/BoardHost.h"
#include "platform/MessageBox.h"
#include "platform/Programs.h"
#include "toolkit/ControlTable.h"

#include <QMenu>
#include <QPointer>

namespace {

constexpr tk::ControlSpec volumeControls[] = {
    {.name = "volume", .kind = tk::Kind::Label, .left = 315, .top = 210, .width = 255, .height = 285,
     .back = 0x00FF0000, .visible = false},
    {.name = "Label6", .kind = tk::Kind::Label, .caption = "Volume Control", .left = 765, .top = 240,
     .width = 1695, .height = 255, .back = boardColor, .font = {"Arial", 9.75, true},
     .align = tk::Align::Left, .visible = false},
};

}  // namespace

VolumeButton::VolumeButton(tk::Form& window, BoardHost& host) : host_(host) {
  QWidget* client = window.client();
  tk::buildControls(client, volumeControls);
  button_ = tk::control<tk::Label>(client, "volume");
  caption_ = tk::control<tk::Label>(client, "Label6");
  // The menu items are looked up, not created, so the window's menu must exist before this
  // constructor runs.
  allowItem_ = tk::control<QAction>(&window, "Volumeon");
  disableItem_ = tk::control<QAction>(&window, "Volumeoff");
  connect(button_, &tk::Label::Click, this, &VolumeButton::click);
  connect(caption_, &tk::Label::Click, this, [this] { host_.sayOhOh(); });
  connect(tk::control<QMenu>(&window, "MemuVolume"), &QMenu::aboutToShow, this, &VolumeButton::menuOpens);
  connect(allowItem_, &QAction::triggered, this, [this] {
    button_->show();
    caption_->show();
  });
  // A volume-control program that is open stays open; the goodbye exit still closes it.
  connect(disableItem_, &QAction::triggered, this, [this] {
    button_->hide();
    caption_->hide();
  });
}

void VolumeButton::menuOpens() {
  // The button's own hidden flag decides both items, so exactly one is enabled.
  allowItem_->setEnabled(button_->isHidden());
  disableItem_->setEnabled(!button_->isHidden());
}

void VolumeButton::closeVolumeProgram() {
  if (MyAppid == 0) return;
  QPointer<VolumeButton> self(this);
  // An id whose program cannot be activated is dropped without a close.
  if (platform::activateProgram(MyAppid)) platform::closeProgram(MyAppid);
  // This object may be destroyed while the program closes; writing MyAppid then would touch freed
  // memory.
  if (!self) return;
  MyAppid = 0;
}

// The button is hidden while the earlier program closes, so this step is never entered twice.
void VolumeButton::click() {
  QPointer<VolumeButton> self(this);
  host_.showCaption(QString());
  if (MyAppid != 0) {
    button_->hide();
    closeVolumeProgram();
    // The return inside closeVolumeProgram() does not end this method, so it needs its own check.
    if (!self) return;
  }
  const platform::StartedProgram started = platform::startProgram(platform::volumeProgram());
  // After a failed start MyAppid is still 0, so the next click skips the closing step.
  if (started.status == platform::StartStatus::Started) MyAppid = started.taskId;
  host_.showTeddy("/TEDBYE.ICO");
  if (started.status == platform::StartStatus::NotFound)
    platform::showMessage(platform::volumeProgramMissingMessage());
  button_->show();
}
