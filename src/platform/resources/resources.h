// The module's resources by id: bitmaps, icons and cursors from the files
// built into the executable, and the dialog templates.
#pragma once

#include <span>

#include "platform/base/win_types.h"
#include "platform/user/dialog_manager.h"

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;
inline constexpr UINT LR_SHARED = 0x8000;

// System cursors, by the platform's ids.
inline LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR IDC_HAND = MAKEINTRESOURCE(32649);

HMODULE GetModuleHandleA(LPCSTR name);
HINSTANCE AfxGetResourceHandle();
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

namespace resources {

enum class Kind { Bitmap, Icon, Cursor };
// The raw file of a resource, empty when there is none.
std::span<const unsigned char> FileOf(Kind kind, UINT id);
const user::DialogTemplate* DialogTemplateOf(UINT id);

}  // namespace resources
