// ShellExecuteA: a file or URL handed to the desktop's handler for it.
#pragma once

#include "platform/base/win_types.h"

// Results of ShellExecuteA at or below 32 are errors.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_NOASSOC = 31;
// "StartPin" on a shell link to the running program puts a menu entry for it
// in the user's applications folder, unless the system's folders hold one of
// that id; other verbs open the file or URL with the user's default handler.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
