#include "platform/shell/shell_execute_ex.h"

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  // 60 is the record's size on the platform's 32-bit build, which callers may write.
  if (!info || (info->cbSize != sizeof(SHELLEXECUTEINFOA) && info->cbSize != 60)) return FALSE;
  info->hInstApp = ShellExecuteA(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory,
                                 info->nShow);
  return reinterpret_cast<INT_PTR>(info->hInstApp) > 32 ? TRUE : FALSE;
}
