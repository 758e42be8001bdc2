// The framework attaches its window object to a new window before the first
// message reaches it, as a creation hook does on the platform.
#pragma once

#include <functional>

#include "win32/windows_api.h"

namespace user {

using CreationHook = std::function<void(HWND)>;
// Runs once, for the next window created, right after its handle exists.
void SetCreationHook(CreationHook hook);

}  // namespace user
