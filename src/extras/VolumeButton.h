#pragma once
// The volume button: a grown-up shows it; each click closes the volume-control program the
// board started before and starts a fresh one. The board never sets a volume itself.

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

#include <QObject>
#include <cstdint>

class BoardHost;

class VolumeButton : public QObject {
  Q_OBJECT
 public:
  // Finds its menu, "MemuVolume", in the window's menu bar.
  VolumeButton(tk::Form& window, BoardHost& host);

  // The task of the volume-control program the button started; 0 when none is open.
  std::int32_t volumeProgram() const { return MyAppid; }
  // Closes that program. It handles events while the program closes, so the board may be
  // closed and deleted meanwhile.
  void closeVolumeProgram();

 private:
  void menuOpens();
  void click();

  BoardHost& host_;  // the board window, which owns this area
  // Controls and menu items, owned by the window as its children:
  tk::Label* button_ = nullptr;   // "volume"
  tk::Label* caption_ = nullptr;  // "Label6", "Volume Control"
  QAction* allowItem_ = nullptr;    // "Volumeon"
  QAction* disableItem_ = nullptr;  // "Volumeoff"
  std::int32_t MyAppid = 0;
};
