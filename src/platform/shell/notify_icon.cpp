#include "platform/shell/notify_icon.h"

#include "platform/host/host.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/user.h"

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
      // Some desktops show an icon's menu themselves and must have it before
      // the press: it is the menu the window's own right press tracks, read
      // without showing it. Rule chosen: the callback is sent, as the
      // platform may deliver a sent message while the shell is called.
      if (request.callbackMessage && IsWindow(request.hwnd)) {
        request.menu = user::menu::AnswerUnshown(0, [&] {
          SendMessageA(request.hwnd, request.callbackMessage, request.id, WM_RBUTTONDOWN);
        });
      }
      // Success only when something on the desktop shows the icon.
      return host::CurrentHost().AddNotifyIcon(request) != host::NotifyIconShown::Nowhere ? TRUE : FALSE;
    }
    case NIM_DELETE:
      return host::CurrentHost().DeleteNotifyIcon(data->hWnd, data->uID) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}
