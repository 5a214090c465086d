#pragma once
// The Read Me window: the instructions file "inst.hin", read once at load, in a read-only
// box above the "Done" button. Shown maximised, not modal; "Done" only hides it.

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/MultiLineBox.h"

class ReadMeWindow : public tk::Form {
  Q_OBJECT
 public:
  ReadMeWindow();

  // The longest line shown: longer lines of the file are cut into lines of this many
  // characters (after a blank where the line has one within them).
  static constexpr int longestLine = 4000;
  // The most lines shown; the rest of the file is left off.
  static constexpr int mostLines = 4000;

  // Shows the window maximised, in front and active.
  void showInFront();

 protected:
  void Form_Load() override;

 private:
  // Controls and menu items, owned by the window as its children:
  tk::Button* done_ = nullptr;          // "Command1", "Done"
  tk::MultiLineBox* text_ = nullptr;    // "Text1", the instructions
};
