// The page's context menu in the launcher: the editing commands a player
// uses in a page's fields (cut, copy, paste, select all), each as the page
// allows it now. The control's own menu also saves, prints, shows the source
// in another program and sets the desktop's wallpaper: nothing a page in the
// launcher may lead to.
#pragma once

#include <docobj.h>

#include "win32/windows_api.h"

namespace browser::control {

// The menu for the page's `commands` (MSHTML's command target), the items
// it does not allow now greyed; the caller destroys it.
HMENU NewPageMenu(IOleCommandTarget* commands);
// Shows it at the screen point `at` over `owner`, and runs the chosen
// command on the page.
void ShowPageMenu(HWND owner, POINT at, IOleCommandTarget* commands);

}  // namespace browser::control
