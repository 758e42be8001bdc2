// On Windows an engine's browser is itself a child window of the pane, placed
// and shown by the platform with it: there is no native child to attach.
#pragma once

#include "win32/windows_api.h"

namespace host {
class NativeChild;
}

namespace user {

inline void SetNativeChild(HWND, host::NativeChild*) {}

}  // namespace user
