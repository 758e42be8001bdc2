// System metrics and the desktop-wide parameters the system reads or sets.
#include <cstdint>

#include "platform/user/window.h"

namespace {

// The host is asked on every call; nothing is cached, so a changed desktop shows at once.
RECT WorkArea() { return host::CurrentHost().WorkArea(); }

// The one monitor's handle: a value no table hands out.
HMONITOR const kTheMonitor = reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(0x10001));

RECT Screen() {
  SIZE size = host::CurrentHost().ScreenSize();
  return {0, 0, size.cx, size.cy};
}

// The comparisons are strict, so rectangles that only share an edge do not meet: {0,0,10,10} and
// {10,0,20,10} fail at b.left < a.right.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// A metric not listed gives 0, which callers cannot tell from a real zero.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return host::CurrentHost().ScreenSize().cx;
    case SM_CYSCREEN: return host::CurrentHost().ScreenSize().cy;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    // The client width and height of a maximised window with a caption.
    case SM_CXFULLSCREEN: return WorkArea().right - WorkArea().left;
    // With a work area 1040 pixels high this is 1040 - 23 = 1017.
    case SM_CYFULLSCREEN: return WorkArea().bottom - WorkArea().top - GetSystemMetrics(SM_CYCAPTION);
    // The frame hangs over the work area on both sides: a width of 1920 gives 1920 + 2 * 3 = 1926.
    case SM_CXMAXIMIZED: return WorkArea().right - WorkArea().left + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
    case SM_CYMAXIMIZED: return WorkArea().bottom - WorkArea().top + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    default: return 0;
  }
}

// Getters write through pvParam and fail on null; the setter reads uiParam instead. Actions not
// listed return FALSE.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (!pvParam) return FALSE;
      *static_cast<RECT*>(pvParam) = WorkArea();
      return TRUE;
    case SPI_SETDRAGFULLWINDOWS:
      // A setting of the whole desktop session, not of this window.
      user::TheDesktop().dragFullWindows = uiParam != 0;
      return TRUE;
    case SPI_GETDRAGFULLWINDOWS:
      if (!pvParam) return FALSE;
      *static_cast<BOOL*>(pvParam) = user::TheDesktop().dragFullWindows ? TRUE : FALSE;
      return TRUE;
    default:
      return FALSE;
  }
}

// In milliseconds.
UINT GetDoubleClickTime() { return 500; }

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  // Only MONITOR_DEFAULTTONULL can miss; with other flags even a rectangle far off the screen gets
  // the one monitor.
  if (flags == MONITOR_DEFAULTTONULL && !Meets(*rect, Screen())) return nullptr;
  return kTheMonitor;
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT rect{};
  // A handle without a rectangle is treated like a window off the screen.
  if (!GetWindowRect(hwnd, &rect)) return flags == MONITOR_DEFAULTTONULL ? nullptr : kTheMonitor;
  // An empty window lies where its corner is.
  if (rect.right <= rect.left || rect.bottom <= rect.top) rect = {rect.left, rect.top, rect.left + 1, rect.top + 1};
  // After the widening to one pixel, an empty window at a point on the screen passes the strict
  // test in Meets.
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
  // The caller's cbSize must cover the whole record before anything is written to it.
  if (monitor != kTheMonitor || !info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
  info->rcMonitor = Screen();
  info->rcWork = WorkArea();
  info->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}

// 0 reports a bad handle, since no real DPI is 0.
UINT GetDpiForWindow(HWND hwnd) { return IsWindow(hwnd) ? USER_DEFAULT_SCREEN_DPI : 0; }
