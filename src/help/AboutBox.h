#pragma once
// The About box of the board's "Help" menu: the program's name and its makers, in the
// program's message box.

namespace AboutBox {

void show();

}  // namespace AboutBox
