// Keys the control would act on by itself that a page in the launcher does
// not get: printing (Ctrl+P), a new browser window (Ctrl+N), the dialog that
// opens an address or a file (Ctrl+O, Ctrl+L), saving the page (Ctrl+S), the
// browser's home page (Alt+Home) and full screen (F11).
#pragma once

#include "win32/windows_api.h"

namespace browser::control {

bool IsRefusedKey(UINT virtualKey, bool control, bool alt);

}  // namespace browser::control
