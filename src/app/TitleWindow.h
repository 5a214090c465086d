#pragma once
// The title window: the title picture, maximised without a border, with the button that
// brings the three activity windows up once start-up has opened every sound.
//
// It is the first window the screen shows at start-up, drawn while the board draws its own
// first frame. Behind whichever activity window is on the screen it is unseen, so meanwhile
// it gives back its native window and with it a back buffer the size of the screen; once
// none of them is shown any more it is on the screen again, maximised, its button as it was.

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Windows.h"

class TitleWindow : public tk::Form {
  Q_OBJECT
 public:
  explicit TitleWindow(tk::Windows& windows);

  void showTitle();  // shown maximised, not modal
  void showButton();
  // Returns once the shown title is drawn and its drawing sent to the window server (which
  // puts it on the screen before anything asked of it afterwards), or after at most the time
  // given (a window manager that never maps it); at once if it is hidden.
  void waitUntilDrawn(int mostMilliseconds);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void screensFollowed() override;

 private:
  void fitWindows();
  void goToTikko();
  void settleLater();
  void settle();

  tk::Windows& windows_;  // the window set, which owns this window
  // Controls and menu items, owned by the window as its children:
  tk::Button* goButton_ = nullptr;  // "Command1", "GoTo  Tikko"
  tk::Image* picture_ = nullptr;   // the title bitmap
  bool settling_ = false;  // a settle is queued
  bool released_ = false;  // its native window was given back while covered
  bool exposureHandled_ = false;  // while start-up waits: the window was exposed, so drawn
};
