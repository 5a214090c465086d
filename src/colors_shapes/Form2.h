#pragma once
// The Colors and Shapes window.

#include "toolkit/Form.h"

class Form2 : public tk::Form {
  Q_OBJECT
 public:
  Form2();
};
