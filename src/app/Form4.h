#pragma once
// The title window: the title picture, maximised without a border, with the button that
// brings the three activity windows up once start-up has opened every sound.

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
};
