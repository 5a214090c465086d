#pragma once
// The Read Me window: the instructions file "inst.hin", read once at load, in a read-only
// box above the "Done" button. Shown maximised, not modal; "Done" only hides it.

#include "help/MultiLineBox.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"

class ReadMe : public tk::Form {
  Q_OBJECT
 public:
  ReadMe();

  // The longest line shown: longer lines of the file are cut into lines of this many
  // characters (after a blank where the line has one within them).
  static constexpr int longestLine = 4000;
  // The most lines shown; the rest of the file is left off.
  static constexpr int mostLines = 4000;

  tk::Button* Command1 = nullptr;  // "Done"
  MultiLineBox* Text1 = nullptr;   // the instructions

  // Shows the window maximised in front, loading it first when it is not loaded.
  static void showInstructions();

  void Command1_Click();
  void Text1_Click();

 protected:
  void Form_Load() override;
};
