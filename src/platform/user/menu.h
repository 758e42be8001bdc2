// Popup menus: built here, shown by the host.
#pragma once

#include "platform/user/user.h"

// Has no bit to test; an item is text when MF_SEPARATOR is absent.
inline constexpr UINT MF_STRING = 0x0000;
// Either this or MF_DISABLED makes an item unselectable and gray for the host.
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
// The item's id is then a submenu handle, which DestroyMenu destroys along with its parent.
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_BYPOSITION = 0x0400;

struct TPMPARAMS {
  UINT cbSize = 0;
  RECT rcExclude;
};

HMENU CreatePopupMenu();
HMENU CreateMenu();
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text);
BOOL DestroyMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, TPMPARAMS* params);
std::size_t LiveMenuCount();
