/*
 * Decides from the key and its modifiers alone, keeping no state.
 */
#include "browser/engine/browser_control/refused_keys.h"

namespace browser::control {

bool IsRefusedKey(UINT virtualKey, bool control, bool alt) {
  if (virtualKey == VK_F11) return true;
  if (alt && !control) return virtualKey == VK_HOME;
  if (!control || alt) return false;  // Ctrl+Alt is AltGr, which types characters
  // Letter keys have their uppercase ASCII codes as virtual keys, whatever the Shift state.
  switch (virtualKey) {
    case 'P':
    case 'N':
    case 'O':
    case 'L':
    case 'S': return true;
    default: return false;
  }
}

}  // namespace browser::control
