#include "platform/user/message_box.h"

#include "platform/host/host.h"

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // The owner is disabled while the box is up, as the platform does.
  HWND top = GetAncestor(owner, GA_ROOT);
  bool reenable = top && IsWindowEnabled(top);
  if (reenable) EnableWindow(top, FALSE);
  int answer = host::CurrentHost().MessageBox(top, text ? text : "", caption ? caption : "", type);
  if (reenable && IsWindow(top)) EnableWindow(top, TRUE);
  if (top && IsWindow(top) && IsWindowVisible(top)) SetActiveWindow(top);
  return answer;
}
