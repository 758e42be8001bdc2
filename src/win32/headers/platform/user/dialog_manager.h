// On Windows the platform's own dialog manager.
#pragma once

#include "win32/windows_api.h"

namespace user {

// A dialog that lays itself out again on WM_DPICHANGED: the platform's dialog
// manager must not also move and resize its children by the DPI ratio (it
// does so for a per-monitor aware dialog where the platform has the call;
// where it has not, it does not scale dialogs either).
void KeepDialogLayoutOnDpiChange(HWND dialog);

}  // namespace user
