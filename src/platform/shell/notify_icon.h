// The notification-area icon, carried by the host's tray.
#pragma once

#include "platform/base/win_types.h"
#include "platform/com/com.h"

struct NOTIFYICONDATAA {
  DWORD cbSize = 0;
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = nullptr;
  CHAR szTip[128] = {};
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  CHAR szInfo[256] = {};
  UINT uTimeout = 0;
  CHAR szInfoTitle[64] = {};
  DWORD dwInfoFlags = 0;
  GUID guidItem{};
  HICON hBalloonIcon = nullptr;
};

// The record's size on the platform's 32-bit build, which callers write.
inline constexpr DWORD kNotifyIconDataASize = 508;

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;
inline constexpr UINT NIF_MESSAGE = 0x1;
inline constexpr UINT NIF_ICON = 0x2;
inline constexpr UINT NIF_TIP = 0x4;

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data);
