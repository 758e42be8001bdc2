// Keyboard focus, activation, capture and enabling.
#include "platform/user/window.h"

namespace user {

// Makes hwnd the focus window, where null means no focus. The new value is stored before either
// message goes out, so a handler that calls GetFocus already sees it.
void SetFocusInternal(HWND hwnd) {
  Desktop& d = TheDesktop();
  HWND old = d.focus;
  if (old == hwnd) return;
  d.focus = hwnd;
  if (old && Find(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed hwnd. Without
  // checking d.focus again, a window that no longer has the focus would be told that it does.
  if (hwnd && Find(hwnd) && d.focus == hwnd) Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

// Moves activation from the old top-level window to the new one, messages to the old one first.
// Handlers run inside each Send and may destroy windows, so pointers are looked up again with Find
// before later use.
void Activate(HWND topLevel, WORD how) {
  Desktop& d = TheDesktop();
  if (d.active == topLevel) return;
  HWND old = d.active;
  d.active = topLevel;
  if (Window* o = Find(old)) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(topLevel));
    // Focus on the old window or inside it is remembered in lastFocus and then cleared. Focus that
    // is already elsewhere is left alone.
    if (d.focus && (d.focus == old || IsChild(old, d.focus))) {
      if (Find(old)) Find(old)->lastFocus = d.focus;
      SetFocusInternal(nullptr);
    }
    if (Window* again = Find(old)) NotifyHost(*again);
    (void)o;
  }
  // If a handler of the old window activated something else, d.active no longer matches and the
  // messages for this window are dropped.
  if (Window* w = Find(topLevel); w && d.active == topLevel) {
    Send(topLevel, WM_NCACTIVATE, TRUE, 0);
    Send(topLevel, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(topLevel) ? 1 : 0), reinterpret_cast<LPARAM>(old));
    if (Window* again = Find(topLevel)) {
      NotifyHost(*again);
      host::CurrentHost().Activate(topLevel);
    }
    (void)w;
  }
}

}  // namespace user

using user::Find;
using user::Window;

HWND SetFocus(HWND hwnd) {
  user::Desktop& d = user::TheDesktop();
  // Read before Activate, whose handlers can move the focus, so the caller gets the window that
  // had it before the call.
  HWND old = d.focus;
  if (hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    Window* top = user::TopLevelOf(w);
    if (top && d.active != top->handle) user::Activate(top->handle, WA_ACTIVE);
  }
  user::SetFocusInternal(hwnd);
  return old;
}

HWND GetFocus() { return user::TheDesktop().focus; }

// A child handle activates its top-level window. If none is found, activation stays as it is, and
// the active window is still returned.
HWND SetActiveWindow(HWND hwnd) {
  HWND old = user::TheDesktop().active;
  Window* top = user::TopLevelOf(Find(hwnd));
  if (top) user::Activate(top->handle, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return user::TheDesktop().active; }

BOOL SetForegroundWindow(HWND hwnd) {
  Window* top = user::TopLevelOf(Find(hwnd));
  if (!top) return FALSE;
  user::Activate(top->handle, WA_ACTIVE);
  // user::Activate returns early for a window that is already active, so the host is asked here as
  // well.
  host::CurrentHost().Activate(top->handle);
  return TRUE;
}

HWND GetForegroundWindow() { return user::TheDesktop().active; }

HWND SetCapture(HWND hwnd) {
  user::Desktop& d = user::TheDesktop();
  HWND old = d.capture;
  // An unknown handle clears the capture instead of failing.
  d.capture = Find(hwnd) ? hwnd : nullptr;
  if (old && old != d.capture) user::Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(d.capture));
  return old;
}

BOOL ReleaseCapture() {
  user::Desktop& d = user::TheDesktop();
  HWND old = d.capture;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds no owner and
  // sends nothing.
  d.capture = nullptr;
  if (old) user::Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return user::TheDesktop().capture; }

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    user::Desktop& d = user::TheDesktop();
    // Focus on a descendant is dropped too, while capture is released only if this very window
    // holds it.
    if (d.focus == hwnd || IsChild(hwnd, d.focus)) user::SetFocusInternal(nullptr);
    if (d.capture == hwnd) ReleaseCapture();
  }
  user::Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  if (Find(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
  return wasDisabled;
}

SHORT GetKeyState(int virtualKey) {
  BYTE k = user::TheDesktop().keyState[virtualKey & 0xFF];
  // Bit 0x80 of the table means down and 0x01 toggled. A stored 0x81 gives 0x8001, which is
  // negative as a SHORT.
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  return (user::TheDesktop().keyState[virtualKey & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = user::TheDesktop().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  user::TheDesktop().cursorPos = {x, y};
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  user::Desktop& d = user::TheDesktop();
  HCURSOR old = d.cursor;
  // WM_SETCURSOR is sent for uncaptured pointer events, so the same cursor is often set
  // repeatedly; the host hears only of changes.
  if (old != cursor) {
    d.cursor = cursor;
    host::CurrentHost().SetCursor(cursor);
  }
  return old;
}

HCURSOR GetCursor() { return user::TheDesktop().cursor; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  // 16 is the record's size on the platform's 32-bit build, which callers may write.
  if (!track || (track->cbSize != sizeof(TRACKMOUSEEVENT) && track->cbSize != 16)) return FALSE;
  Window* w = Find(track->hwndTrack);
  if (!w) return FALSE;
  if (track->dwFlags & TME_CANCEL) {
    // Cancelling without TME_LEAVE leaves a pending leave request in place.
    if (track->dwFlags & TME_LEAVE) w->trackLeave = false;
    return TRUE;
  }
  if (track->dwFlags & TME_LEAVE) {
    // The pointer may have left already: the leave notice comes at once then.
    if (user::TheDesktop().mouseWindow != track->hwndTrack)
      PostMessageA(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
    else
      w->trackLeave = true;
  }
  return TRUE;
}
