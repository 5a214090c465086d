#pragma once
// The ChalkBoard window.

#include "toolkit/Form.h"

class Form3 : public tk::Form {
  Q_OBJECT
 public:
  Form3();
};
