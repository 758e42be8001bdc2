// A small program on the layer and the GTK host, for the desktop tests of the
// host alone: one shaped top-level window, painted in two known colours,
// dragged from anywhere, with a popup menu, a message box, a tray icon and a
// URL handed to the desktop's handler.
// It reports what reached it on stdout, one line each.
#include <cstdio>
#include <string>

#include "platform/host/gtk/gtk_host.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace {

// Runs one window on the GTK host and turns what reaches it into lines a test can wait for. main
// installs the host before its first window call, creates the window, shapes it, shows it and
// pumps messages. Proc answers each input by calling the layer and passes the outcome to Report.
// M, U and T also start the message box, the URL and the tray icon. Closing the window posts the
// quit that ends the loop.
constexpr UINT kTrayMessage = WM_USER + 7;
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kCut = 10;  // the top rows are outside the window's shape

void Report(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Stdout into a pipe is held back in blocks, so without the flush a waiting test would not see
  // the line until much later.
  std::fflush(stdout);
}

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT all{0, 0, kWidth, kHeight};
      HBRUSH blue = CreateSolidBrush(RGB(0x33, 0x66, 0xCC));
      FillRect(dc, &all, blue);
      DeleteObject(blue);
      // Right and bottom are exclusive: the red square covers columns 20 to 79 and rows 40 to 99.
      RECT mark{20, 40, 80, 100};
      HBRUSH red = CreateSolidBrush(RGB(0xEE, 0x22, 0x11));
      FillRect(dc, &mark, red);
      DeleteObject(red);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // The whole surface drags the window, as the launcher does.
      Report("press");
      // Proc has no case for this message, so it falls to DefWindowProcA, which takes a press on
      // the caption as the start of a move. WM_EXITSIZEMOVE then reports where the move ended.
      SendMessageA(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
      return 0;
    case WM_EXITSIZEMOVE: {
      RECT r;
      // The shape does not change this rectangle: a window at y 150 reports 150, though its first
      // visible row is 160.
      GetWindowRect(hwnd, &r);
      Report("moved " + std::to_string(r.left) + " " + std::to_string(r.top));
      return 0;
    }
    case WM_RBUTTONDOWN: {
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, 101, "&One");
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(menu, MF_STRING, 102, "&Two");
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &at);
      // TPM_RETURNCMD makes the result the chosen id, 101 or 102, or 0 when the menu is dismissed;
      // TPM_NONOTIFY keeps WM_COMMAND from being sent as well.
      UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr);
      DestroyMenu(menu);
      Report("menu " + std::to_string(chosen));
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Report("key " + std::to_string(wParam));
      // Letter keys arrive as their capital's code, so M is first reported as "key 77".
      if (wParam == 'M') {
        int answer = MessageBoxA(hwnd, "继续吗?", "HostSmoke", MB_YESNO | MB_ICONQUESTION);
        Report("box " + std::to_string(answer));
      }
      if (wParam == 'U') {
        HINSTANCE result = ShellExecuteA(hwnd, "open", "http://127.0.0.1:8765/from-host?a=1&b=two%20words", nullptr,
                                         nullptr, SW_SHOWNORMAL);
        // ShellExecuteA signals success by a value above 32, not by a real handle.
        Report(std::string("opened ") + (reinterpret_cast<INT_PTR>(result) > 32 ? "1" : "0"));
      }
      if (wParam == 'T') {
        host::NotifyIconRequest icon;
        icon.hwnd = hwnd;
        icon.id = 1;
        icon.callbackMessage = kTrayMessage;
        icon.icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(128));
        host::NotifyIconShown shown = host::CurrentHost().AddNotifyIcon(icon);
        Report(std::string("tray added ") + (shown == host::NotifyIconShown::XEmbedTray           ? "xembed"
                                             : shown == host::NotifyIconShown::StatusNotifierItem ? "item"
                                                                                                  : "nowhere"));
      }
      // Reported keys still get their default handling, so Alt+F4 can close the window.
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case kTrayMessage:
      Report("tray " + std::to_string(wParam) + " " + std::to_string(lParam));
      return 0;
    case WM_DESTROY:
      Report("destroyed");
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  host::GtkHost desktop(&argc, &argv);
  host::InstallHost(&desktop);
  // Read after the host is built, since it gets pointers to argc and argv and may change them.
  int x = argc > 1 ? std::atoi(argv[1]) : 200;
  int y = argc > 2 ? std::atoi(argv[2]) : 150;

  WNDCLASSA wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "HostSmoke";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(WS_EX_APPWINDOW, "HostSmoke", "HostSmoke", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                              kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  if (!hwnd) return 1;
  HICON icon = LoadIconA(wc.hInstance, MAKEINTRESOURCE(128));
  SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  // The window owns the region from here on, so it is not deleted. Rows 10 to 299 stay, and the
  // shape is in place before the first show.
  SetWindowRgn(hwnd, CreateRectRgn(0, kCut, kWidth, kHeight), FALSE);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  Report("ready");

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
