#pragma once
// The title window: the title picture, maximised without a border, with the button that
// brings the three activity windows up once start-up has opened every sound.
//
// It lies behind whichever activity window is shown, unseen, so meanwhile it gives back its
// native window and with it a back buffer the size of the screen; once none of them is shown
// any more it is on the screen again, maximised, its button as it was.

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class Form4 : public tk::Form {
  Q_OBJECT
 public:
  Form4();

  tk::Button* Command1 = nullptr;  // "GoTo  Tikko"
  tk::Image* picture = nullptr;    // the title bitmap, drawn unscaled from the top-left

  void showTitle();  // shown maximised, not modal
  void FitWindows();
  void Command1_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void settleLater();
  void settle();

  bool settling_ = false;  // a settle is queued
  bool released_ = false;  // its native window was given back while covered
};
