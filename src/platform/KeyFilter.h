#pragma once
// Which keys the key lock holds back on Windows, where a low-level keyboard hook sees every
// key before any window does. Held back are only the keys that would take the child out of
// the program: the task switchers Alt+Tab and Alt+Esc, the Start menu (either Windows key,
// Ctrl+Esc; with Shift as well, the Task Manager), and Alt+F4 while a window of ours is in
// front. Everything else, Alt and Ctrl
// themselves included, goes on to the window in front, so the board still gets its letters
// and the volume program in front can still be closed with Alt+F4. Ctrl+Alt+Del never
// reaches a hook: it belongs to the system, and holding it back would be wrong anyway.
//
// Free of Windows' headers, so that the decisions are tested on every system.

#include <cstdint>

namespace platform {

// The key codes the decisions read, with the values Windows gives them.
namespace virtualKey {
constexpr std::uint32_t tab = 0x09;
constexpr std::uint32_t escape = 0x1B;
constexpr std::uint32_t leftWindows = 0x5B;
constexpr std::uint32_t rightWindows = 0x5C;
constexpr std::uint32_t f4 = 0x73;
}  // namespace virtualKey

// The low-level hook's flags the decisions read (KBDLLHOOKSTRUCT's flags).
namespace hookFlag {
constexpr std::uint32_t altDown = 0x20;
constexpr std::uint32_t released = 0x80;
}  // namespace hookFlag

// One key press or release as the hook sees it.
struct HookedKey {
  std::uint32_t virtualKey = 0;
  std::uint32_t flags = 0;
  // The keyboard state as the system holds it. The hook's flags carry no Ctrl, and not every
  // sender of keys sets their Alt flag, so Alt counts as held when either says so.
  bool altHeld = false;
  bool ctrlHeld = false;
  bool ourWindowInFront = false;
};

enum class KeyVerdict { Pass, HoldBack };

// A key held back is held back pressed and released alike, so that no window sees half of it.
KeyVerdict filterKey(const HookedKey& key);

}  // namespace platform
