/*
 * Judges each key event by itself and keeps no state between calls; the Windows keys are held back
 * whatever the modifiers say.
 */
#include "platform/KeyFilter.h"

namespace platform {

KeyVerdict filterKey(const HookedKey& key) {
  const bool alt = key.altHeld || (key.flags & hookFlag::altDown) != 0;
  switch (key.virtualKey) {
    case virtualKey::leftWindows:
    case virtualKey::rightWindows:
      return KeyVerdict::HoldBack;
    case virtualKey::tab:
      return alt ? KeyVerdict::HoldBack : KeyVerdict::Pass;
    case virtualKey::escape:
      // The conditional binds last, so either modifier alone is enough.
      return alt || key.ctrlHeld ? KeyVerdict::HoldBack : KeyVerdict::Pass;
    case virtualKey::f4:
      return alt && key.ourWindowInFront ? KeyVerdict::HoldBack : KeyVerdict::Pass;
    default:
      return KeyVerdict::Pass;
  }
}

}  // namespace platform
