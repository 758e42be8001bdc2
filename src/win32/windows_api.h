// The platform itself: every Windows header the system's code and the
// framework use, with the build's settings, and the few names our Linux
// layer adds for them (each defined here from the platform's own).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <wininet.h>

// The full ANSI record, as the platform's shell expects it.
inline constexpr DWORD kNotifyIconDataASize = sizeof(NOTIFYICONDATAA);

// The signed coordinates of a mouse message's LPARAM (the platform's
// windowsx.h has them as macros, whose other names clash with the framework's).
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lp))); }
