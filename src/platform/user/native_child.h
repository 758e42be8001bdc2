// Attaching a native child (a browser engine's widget) to a child window: the
// host places it over the top-level surface at the window's client area.
#pragma once

#include "platform/base/win_types.h"
#include "platform/host/host.h"

namespace user {

// Places `child` at once; nullptr takes the window's native child away. The
// window's geometry changes and its destruction keep the host in step.
void SetNativeChild(HWND hwnd, host::NativeChild* child);

}  // namespace user
