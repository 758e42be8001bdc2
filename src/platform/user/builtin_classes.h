// The window classes that the platform registers itself.
#pragma once

#include "platform/user/window.h"

namespace user {

void RegisterBuiltinClasses();
void RegisterClassInternal(const WindowClass& wc);

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TooltipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace user
