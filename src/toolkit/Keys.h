#pragma once
// Key codes as the windows' key handlers read them: the number of the physical key, the same
// with and without Shift ("A" is 65 for both "a" and "A", the digit row 48 to 57 also for the
// shifted symbols of a US layout), and the shift state as a bit set.

#include <Qt>

class QKeyEvent;

namespace tk {

inline constexpr int keyApplications = 93;  // the key that opens a context menu

enum ShiftState : int { shiftMask = 1, ctrlMask = 2, altMask = 4 };

// 0 for a key with no code of its own.
int keyCode(const QKeyEvent& event);
int keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers = {});
int shiftState(Qt::KeyboardModifiers modifiers);

}  // namespace tk
