// What a window does with a message it leaves to the platform.
#include <algorithm>
#include <cstring>

#include "platform/gdi/surface_dc.h"
#include "platform/user/input.h"
#include "platform/user/system_cursor.h"
#include "platform/user/window.h"

namespace user {
namespace {

// Supplies the default answers to window messages, from text, icons and background to hit tests,
// cursors and system commands. DefWindowProcA finds the window and switches on the message, and
// several cases turn one message into another: a press on the caption becomes SC_MOVE and ends in
// MoveLoop, and a changed position becomes WM_MOVE and WM_SIZE. Child windows consult their parent
// about cursor and activation before the default applies. Handlers of sent messages can destroy
// the window, so a Window pointer has to be fetched again with Find after a send. HitTest works
// inward from the window's edge and calls what remains the border.
LRESULT HitTest(const Window& w, POINT screen) {
  RECT r = WindowRectOnScreen(w);
  if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom) return HTNOWHERE;
  POINT o = ClientOriginOnScreen(w);
  int cx = w.client.right - w.client.left;
  int cy = w.client.bottom - w.client.top;
  if (screen.x >= o.x && screen.x < o.x + cx && screen.y >= o.y && screen.y < o.y + cy) return HTCLIENT;
  if ((w.style & WS_CAPTION) == WS_CAPTION && screen.y < o.y && screen.y >= r.top + (w.client.left - 0)) return HTCAPTION;
  return HTBORDER;
}

void SendSizeAndMove(HWND hwnd, const WINDOWPOS& pos) {
  Window* w = Find(hwnd);
  if (!w) return;
  if (!(pos.flags & SWP_NOMOVE)) {
    // WM_MOVE reports the corner of the client area, not of the frame, so the client offset is
    // added to the window's position.
    POINT p{w->rect.left + w->client.left, w->rect.top + w->client.top};
    Send(hwnd, WM_MOVE, 0, MakePointLParam(p.x, p.y));
  }
  // The WM_MOVE handler may have destroyed the window.
  if (!(w = Find(hwnd))) return;
  // A changed frame can alter the client area while the outer size stays the same, so
  // SWP_FRAMECHANGED sends WM_SIZE even with SWP_NOSIZE.
  if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED)) {
    WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    Send(hwnd, WM_SIZE, type,
         MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left), static_cast<WORD>(w->client.bottom - w->client.top)));
  }
}

// The platform's mouse-driven move: while the left button is held the window
// follows the pointer's travel; it returns at once when the button is up.
void MoveLoop(HWND hwnd) {
  Desktop& d = TheDesktop();
  if (!(d.keyState[VK_LBUTTON] & 0x80)) return;
  Window* w = TopLevelOf(Find(hwnd));
  // A maximized window stays where it is, and the grab and the enter message are skipped too.
  if (!w || (w->style & WS_MAXIMIZE)) return;
  HWND top = w->handle;
  POINT start = d.cursorPos;
  // Positions are computed from this fixed start rather than from the last step, so errors cannot
  // add up: with the left edge at 50, a pointer going from 100 to 130 puts it at 80.
  RECT startRect = w->rect;
  POINT last = start;
  SetCapture(top);
  host::CurrentHost().BeginPointerGrab(top);
  Send(top, WM_ENTERSIZEMOVE, 0, 0);
  auto moveTo = [&](POINT p) {
    SetWindowPos(top, nullptr, startRect.left + p.x - start.x, startRect.top + p.y - start.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  // Messages dispatched inside the loop can destroy the window, so its handle is looked up again
  // on each pass.
  for (bool moving = true; moving && Find(top);) {
    // Raw input comes first, posted messages are handled when there is none, and the host is
    // waited on only when both are empty.
    if (std::optional<input::RawPointerEvent> e = input::TakeRawEvent()) {
      switch (e->kind) {
        case input::RawPointerEvent::Kind::Move:
          last = e->screen;
          // With full-window dragging off, the window stays put until the button is released and
          // then jumps to the final place.
          if (d.dragFullWindows) moveTo(last);
          break;
        case input::RawPointerEvent::Kind::ButtonUp:
          if (e->virtualKey == VK_LBUTTON) {
            last = e->screen;
            moveTo(last);
            moving = false;
          }
          break;
        case input::RawPointerEvent::Kind::Key:
          if (e->virtualKey == VK_ESCAPE) {
            // Escape undoes the move: an offset of zero restores the starting position.
            moveTo(start);
            moving = false;
          }
          break;
        default:
          break;
      }
      continue;
    }
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The quit message was taken off the queue here, so it is posted again for the outer
        // message loop, which would otherwise never end.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      DispatchMessageA(&msg);
      continue;
    }
    // Painting done by the handlers has to reach the screen before the thread sleeps, or it would
    // stay unseen until the next event.
    PresentPendingDamage();
    if (!host::CurrentHost().WaitForEvents()) break;
  }
  host::CurrentHost().EndPointerGrab();
  // A handler may have given capture to another window, which must keep it.
  if (GetCapture() == top) ReleaseCapture();
  if (Find(top)) Send(top, WM_EXITSIZEMOVE, 0, 0);
}

LRESULT SysCommand(HWND hwnd, WPARAM command, LPARAM) {
  // The low four bits are not part of the command. The caption press sends SC_MOVE | HTCAPTION,
  // 0xF012, which has to match 0xF010.
  switch (command & 0xFFF0) {
    case SC_MOVE: MoveLoop(hwnd); return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_CLOSE: Send(hwnd, WM_CLOSE, 0, 0); return 0;
    default: return 0;
  }
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (HWND parent = (w->style & WS_CHILD) ? w->parent : nullptr) {
    // TRUE from the parent means that it has dealt with the cursor, so the default must not
    // replace it.
    if (Send(parent, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), lParam)) return TRUE;
    if (!(w = Find(hwnd))) return FALSE;
  }
  // Hit codes can be negative, so the low word is sign-extended before it is compared.
  LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
  if (hit == HTCLIENT) {
    SetCursor(w->windowClass->cursor ? w->windowClass->cursor : user::SystemCursor(32512));
    return FALSE;
  }
  SetCursor(user::SystemCursor(32512));
  return FALSE;
}

}  // namespace
}  // namespace user

using user::Find;
using user::Window;

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // A name can be a small resource number in place of a pointer, and reading that as a string
      // would crash.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      if (user::IsTopLevel(*w) && !w->text.empty()) host::CurrentHost().SetTitle(hwnd, w->text);
      return TRUE;
    }
    case WM_SETTEXT: {
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (user::IsTopLevel(*w)) host::CurrentHost().SetTitle(hwnd, w->text);
      return TRUE;
    }
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      auto* out = reinterpret_cast<char*>(lParam);
      // One byte is kept for the terminator: "Hello" into a buffer of 4 gives "Hel" and returns 3.
      std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::memcpy(out, w->text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair validates the update region; without it WM_PAINT would keep
      // coming back.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->windowClass->background;
      if (!brush) return 0;
      // A class background may be a system color index plus one instead of a brush: 16 stands for
      // index 15. The added one keeps index 0 apart from no brush.
      if (reinterpret_cast<UINT_PTR>(brush) <= 31) brush = GetSysColorBrush(static_cast<int>(reinterpret_cast<UINT_PTR>(brush)) - 1);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_ICONERASEBKGND: return 1;
    case WM_NCHITTEST: return user::HitTest(*w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETCURSOR: return user::SetCursorDefault(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent) {
        LRESULT r = SendMessageA(w->parent, message, wParam, lParam);
        // A nonzero answer from an ancestor decides whether the click activates; zero leaves it to
        // the default.
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED:
      // The move and size messages are derived here, so a window procedure that keeps
      // WM_WINDOWPOSCHANGED to itself does not get them by this route.
      user::SendSizeAndMove(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return user::SysCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
      // Bit 29 says that Alt was down. The close command goes to the root window, even when a
      // child has the focus.
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        if (top) SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam == static_cast<WPARAM>(HTCAPTION)) SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == static_cast<WPARAM>(HTCAPTION) && (w->style & WS_MAXIMIZEBOX))
        SendMessageA(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    case WM_SETICON: {
      // The previous icon goes back to the sender and is not destroyed here, so its owner can
      // still free it.
      HICON old = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
      (wParam == ICON_BIG ? w->iconBig : w->iconSmall) = reinterpret_cast<HICON>(lParam);
      if (user::IsTopLevel(*w)) host::CurrentHost().SetIcons(hwnd, w->iconBig, w->iconSmall);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC hdc = reinterpret_cast<HDC>(wParam);
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
      // This is a shared system brush, so the control that asked must not delete it.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_MOUSEWHEEL:
      // The wheel message climbs from child to parent until a window handles it or a top-level
      // window is reached.
      if ((w->style & WS_CHILD) && w->parent) return SendMessageA(w->parent, message, wParam, lParam);
      return 0;
    default: return 0;
  }
}
