// Message boxes: asked of the host, modal to the owner's top-level window.
#pragma once

#include "platform/user/user.h"

// The answer is the pressed button's id (IDOK, IDYES, ...).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
