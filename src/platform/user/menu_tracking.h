// What the layer knows of popup menus beyond the platform's calls: whether
// one is open, and a window's menu answered without showing it, for a desktop
// that shows a notification icon's menu itself.
#pragma once

#include <functional>
#include <vector>

#include "platform/host/host.h"

namespace user::menu {

// A popup menu is being tracked (shown by the host) now.
bool IsOpen();

// Runs `ask`, in which a window tracks a popup menu, with that menu answered
// at once and never shown: its items are returned, and it returns `answer`
// as the user's choice when it holds that item enabled (0: dismissed).
// Menus tracked after the first one inside `ask` are dismissed unshown.
std::vector<host::MenuItem> AnswerUnshown(UINT answer, const std::function<void()>& ask);

}  // namespace user::menu
