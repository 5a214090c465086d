#pragma once
// The program's message box: titled "Tikko", an OK button only, modal to the program.

#include <QString>
#include <functional>

namespace platform {

void showMessage(const QString& text);

// Tests replace the box with a function that records the text; nullptr restores the box.
void setMessageHook(std::function<void(const QString&)> hook);

}  // namespace platform
