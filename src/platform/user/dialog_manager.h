// Dialogs: extended templates, dialog units, the dialog manager's calls.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

namespace user {

// One control of an extended dialog template.
struct DialogItemTemplate {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  DWORD id = 0;
  std::string windowClass;  // "BUTTON" for the predefined class 0x0080
  std::string title;
};

// An extended dialog template (DLGTEMPLATEEX), field by field.
struct DialogTemplate {
  WORD dlgVer = 1;
  WORD signature = 0xFFFF;
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0;
  short y = 0;
  short cx = 0;
  short cy = 0;
  std::string menu;         // empty: none
  std::string windowClass;  // empty: the predefined dialog class
  std::string title;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::string typeface;
  std::vector<DialogItemTemplate> items;
};

// Dialog base units of a template's font (horizontal: average character
// width, vertical: character height), as the platform measures them.
SIZE DialogBaseUnits(const DialogTemplate& dialogTemplate);

// A dialog that lays itself out again on WM_DPICHANGED: the platform's dialog
// manager must not also move and resize its children by the DPI ratio. Ours
// never does.
inline void KeepDialogLayoutOnDpiChange(HWND) {}

}  // namespace user

HWND CreateDialogIndirectParamA(HINSTANCE instance, const user::DialogTemplate* dialogTemplate, HWND parent,
                                DLGPROC dialogProc, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, RECT* rect);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Whether EndDialog was called, and with which result (for modal loops).
bool IsDialogEnded(HWND dialog, INT_PTR* result);
