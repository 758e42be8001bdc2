#include "platform/shell/notify_icon.h"

#include "platform/host/host.h"

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
  if (!data || (data->cbSize != kNotifyIconDataASize && data->cbSize != sizeof(NOTIFYICONDATAA))) return FALSE;
  switch (message) {
    case NIM_ADD: {
      host::NotifyIconRequest request;
      request.hwnd = data->hWnd;
      request.id = data->uID;
      if (data->uFlags & NIF_MESSAGE) request.callbackMessage = data->uCallbackMessage;
      if (data->uFlags & NIF_ICON) request.icon = data->hIcon;
      if (data->uFlags & NIF_TIP) request.tip = data->szTip;
      // Success only when something on the desktop shows the icon.
      return host::CurrentHost().AddNotifyIcon(request) != host::NotifyIconShown::Nowhere ? TRUE : FALSE;
    }
    case NIM_DELETE:
      return host::CurrentHost().DeleteNotifyIcon(data->hWnd, data->uID) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}
