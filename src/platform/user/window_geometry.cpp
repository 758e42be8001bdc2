// Where windows are and how they show: frames, rectangles, SetWindowPos,
// ShowWindow, and keeping the host's top-level windows in step.
#include <algorithm>
#include <new>

#include "platform/gdi/surface_dc.h"

#include "platform/user/window.h"

namespace user {
namespace {

// Minimised windows leave the screen, as on the platform.
constexpr RECT kMinimizedRect{-32000, -32000, -32000 + 160, -32000 + 28};

// Differences of edges: right and bottom lie one past the last pixel, so a rectangle from 10 to 30
// is 20 wide.
int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }


// Walks the whole subtree, since a native child's place is given in the top-level surface and so
// shifts whenever any window between it and the top moves or resizes.
void PlaceNativeChildren(Window& w) {
  if (w.nativeChild) {
    Window* top = TopLevelOf(&w);
    POINT origin = ClientOriginInSurface(w);
    RECT r{origin.x, origin.y, origin.x + Width(w.client), origin.y + Height(w.client)};
    host::CurrentHost().PlaceNativeChild(top->handle, w.nativeChild, r, IsReallyVisible(w));
  }
  for (HWND child : w.children)
    if (Window* c = Find(child)) PlaceNativeChildren(*c);
}

// Passes activation on when `hwnd` is hidden or minimised, and does nothing unless it is the
// active window. The owner is preferred if it is visible and not minimised, then the topmost other
// window that is both.
void ActivateAnotherThan(HWND hwnd) {
  Desktop& d = TheDesktop();
  if (d.active != hwnd) return;
  Window* w = Find(hwnd);
  HWND next = nullptr;
  if (w && w->owner && Find(w->owner) && (Find(w->owner)->style & WS_VISIBLE) && !(Find(w->owner)->style & WS_MINIMIZE))
    next = w->owner;
  for (HWND top : d.topLevels) {
    if (next) break;
    Window* t = Find(top);
    if (top != hwnd && t && (t->style & WS_VISIBLE) && !(t->style & WS_MINIMIZE)) next = top;
  }
  if (next) {
    Activate(next, WA_ACTIVE);
  } else {
    // Nobody can take over, so the deactivation messages that go with a change of active window
    // are sent from here. Focus is cleared only if it lies in this window or below it.
    Send(hwnd, WM_NCACTIVATE, FALSE, 0);
    Send(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    d.active = nullptr;
    if (d.focus && (d.focus == hwnd || IsChild(hwnd, d.focus))) d.focus = nullptr;
  }
}

}  // namespace

RECT FrameInsets(DWORD style, DWORD exStyle) {
  int edge = 0;
  int caption = 0;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask must match; testing for
  // any bit would give a plain bordered window a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    edge = GetSystemMetrics(SM_CXFIXEDFRAME);
    caption = GetSystemMetrics(SM_CYCAPTION);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    edge = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    edge = GetSystemMetrics(SM_CXBORDER);
  }
  // These widths come on top of whichever edge was chosen, even none: WS_THICKFRAME and
  // WS_EX_CLIENTEDGE without a border give 3 on every side.
  if (style & WS_THICKFRAME) edge += 1;
  if (exStyle & WS_EX_CLIENTEDGE) edge += 2;
  return {edge, edge + caption, edge, edge};
}

// The platform's frame calculation: a window's client area follows its style
// only when the frame is recalculated (a size change or a frame change).
void RecalculateFrame(Window& w) {
  // A minimised window has an empty client area; `frameless` keeps its earlier value.
  if (w.style & WS_MINIMIZE) {
    w.client = {};
    return;
  }
  RECT insets = FrameInsets(w.style, w.exStyle);
  // Clamped, so a window 10 wide with edges of 8 gets a client width of 0 rather than -6.
  int cw = std::max(0, Width(w.rect) - insets.left - insets.right);
  int ch = std::max(0, Height(w.rect) - insets.top - insets.bottom);
  w.client = {insets.left, insets.top, insets.left + cw, insets.top + ch};
  w.frameless = insets == RECT{};
}

// Adds up window and client offsets from the window to its top level. A top-level window at
// (100,100) with its client area at (3,22), holding a frameless child at (10,10), gives (113,132)
// for the child. A parent that can't be found ends the sum.
POINT ClientOriginOnScreen(const Window& w) {
  POINT p{w.rect.left + w.client.left, w.rect.top + w.client.top};
  if (!IsTopLevel(w)) {
    if (Window* parent = Find(w.parent)) {
      POINT q = ClientOriginOnScreen(*parent);
      p.x += q.x;
      p.y += q.y;
    }
  }
  return p;
}

// Like the screen origin, but the position of the top-level window itself is left out, because its
// surface starts at its own window corner. The child at (113,132) on screen in a window at
// (100,100) is at (13,32) here.
POINT ClientOriginInSurface(const Window& w) {
  POINT p{w.client.left, w.client.top};
  const Window* cur = &w;
  while (!IsTopLevel(*cur)) {
    p.x += cur->rect.left;
    p.y += cur->rect.top;
    Window* parent = Find(cur->parent);
    if (!parent) break;
    p.x += parent->client.left;
    p.y += parent->client.top;
    cur = parent;
  }
  return p;
}

RECT WindowRectOnScreen(const Window& w) {
  if (IsTopLevel(w)) return w.rect;
  Window* parent = Find(w.parent);
  POINT o = parent ? ClientOriginOnScreen(*parent) : POINT{};
  return {w.rect.left + o.x, w.rect.top + o.y, w.rect.right + o.x, w.rect.bottom + o.y};
}

// Only the top-level window's WS_MINIMIZE counts, and it hides everything inside. A child whose
// chain of parents breaks off before a top-level window is not visible.
bool IsReallyVisible(const Window& w) {
  const Window* cur = &w;
  while (cur) {
    if (!(cur->style & WS_VISIBLE)) return false;
    if (IsTopLevel(*cur)) return !(cur->style & WS_MINIMIZE);
    cur = Find(cur->parent);
  }
  return false;
}

void NotifyHost(Window& w) {
  if (!IsTopLevel(w)) return;
  host::TopLevelState s;
  // A minimised window's own rectangle is the off-screen one, so the host is given the place it
  // will be restored to. The hidden state is tested first and minimised before maximised, as a
  // window minimised from maximised carries both bits.
  s.rect = (w.style & WS_MINIMIZE) ? w.normalRect : w.rect;
  if (!(w.style & WS_VISIBLE))
    s.show = host::ShowState::Hidden;
  else if (w.style & WS_MINIMIZE)
    s.show = host::ShowState::Minimized;
  else if (w.style & WS_MAXIMIZE)
    s.show = host::ShowState::Maximized;
  else
    s.show = host::ShowState::Normal;
  // An unowned window has a taskbar entry; an owned one only with
  // WS_EX_APPWINDOW; a tool window never.
  s.taskbarEntry = (w.style & WS_VISIBLE) && !(w.exStyle & WS_EX_TOOLWINDOW) &&
                   (!w.owner || (w.exStyle & WS_EX_APPWINDOW));
  s.active = TheDesktop().active == w.handle;
  s.owner = w.owner;
  host::CurrentHost().WindowChanged(w.handle, s);
}

// The window manager has the last word on where a top-level window is (it
// keeps windows off its panels, a compositor places them itself). The window
// learns of it as of any move it did not make: WM_WINDOWPOSCHANGING, then
// WM_WINDOWPOSCHANGED and through it WM_MOVE and WM_SIZE. Rule chosen: what
// the window changes in WM_WINDOWPOSCHANGING is not carried out, as the
// window is already there and asking again would only fight the window
// manager. The host is not asked to move it where it is.
void PlacedByDesktop(HWND hwnd, RECT rect) {
  Window* w = Find(hwnd);
  // A hidden window is where the layer puts it; a minimised one is off the
  // screen by the platform's convention.
  if (!w || !IsTopLevel(*w) || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) return;
  // A report that matches the current rectangle ends here without messages, so the host's echo of
  // a move the layer made itself is not announced twice.
  bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
  bool sized = Width(rect) != Width(w->rect) || Height(rect) != Height(w->rect);
  if (!moved && !sized) return;
  WINDOWPOS pos{hwnd, nullptr, rect.left, rect.top, Width(rect), Height(rect),
                SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE)};
  WINDOWPOS asked = pos;
  Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&asked));
  // The handler may have destroyed the window, so the pointer from before the send can't be used
  // again.
  if (!(w = Find(hwnd))) return;
  // The surface is resized before the rectangle changes. If that fails, the old size is kept and
  // the move alone is carried on, or nothing if there was no move.
  if (sized && w->surface) {
    try {
      w->surface->Resize(pos.cx, pos.cy, 0);
    } catch (const std::bad_alloc&) {
      // Drawn at the old size, cut or bordered by the desktop.
      sized = false;
      pos.cx = Width(w->rect);
      pos.cy = Height(w->rect);
      pos.flags |= SWP_NOSIZE;
      if (!moved) return;
    }
  }
  // Saved before the frame is recalculated, as the repaint compares the old client area with the
  // new one.
  RECT oldClient = w->client;
  w->rect = {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  if (sized) RecalculateFrame(*w);
  // A maximised window keeps its restore rectangle wherever the desktop puts it.
  if (!(w->style & WS_MAXIMIZE)) w->normalRect = w->rect;
  if (sized) {
    InvalidateResized(*w, oldClient);
    // Needed only for a new size: native children are placed relative to the surface, which
    // travels with the window.
    PlaceNativeChildren(*w);
  }
  Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

int ShowCommandState(const Window& w) {
  if (w.style & WS_MINIMIZE) return SW_SHOWMINIMIZED;
  if (w.style & WS_MAXIMIZE) return SW_SHOWMAXIMIZED;
  return SW_SHOWNORMAL;
}

}  // namespace user

using user::Find;
using user::Window;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  RECT old = w->rect;
  bool wasVisible = user::IsReallyVisible(*w);
  bool wasShown = (w->style & WS_VISIBLE) != 0;

  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  // Parts the caller leaves alone are filled in from the current rectangle, so the message handler
  // sees real values and the arithmetic below needs no special case.
  if (flags & SWP_NOMOVE) {
    pos.x = old.left;
    pos.y = old.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = user::Width(old);
    pos.cy = user::Height(old);
  }
  pos.cx = std::max(pos.cx, 0);
  pos.cy = std::max(pos.cy, 0);
  if (!(flags & SWP_NOSENDCHANGING)) {
    user::Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = Find(hwnd))) return FALSE;
  }
  // Taken from `pos`, which the handler may have changed. Moved and sized are judged by comparing
  // rectangles, so asking for the current place counts as neither.
  RECT next{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  bool moved = next.left != old.left || next.top != old.top;
  bool sized = user::Width(next) != user::Width(old) || user::Height(next) != user::Height(old);
  // A new size whose surface cannot be had leaves the window as it was.
  if (w->surface && sized) {
    try {
      w->surface->Resize(pos.cx, pos.cy, 0);
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  }
  RECT oldClient = w->client;
  w->rect = next;
  if (sized || (flags & SWP_FRAMECHANGED)) user::RecalculateFrame(*w);
  // ShowWindow sets the minimised or maximised bit before it calls here, which keeps the
  // off-screen or full-size rectangle from overwriting the restore position.
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rect;

  if (!(flags & SWP_NOZORDER)) {
    std::vector<HWND>& siblings = user::IsTopLevel(*w) ? user::TheDesktop().topLevels : Find(w->parent)->children;
    // Taken out first, so the search below runs on the list without it: in A, B, C, placing C
    // after A gives A, C, B.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    if (insertAfter == HWND_BOTTOM) {
      siblings.push_back(hwnd);
    } else if (insertAfter == HWND_TOP || !Find(insertAfter)) {
      siblings.insert(siblings.begin(), hwnd);
    } else {
      auto it = std::find(siblings.begin(), siblings.end(), insertAfter);
      siblings.insert(it == siblings.end() ? siblings.begin() : it + 1, hwnd);
    }
  }
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  bool isVisible = user::IsReallyVisible(*w);

  // Uncover what the window left and paint what it shows now.
  if (!user::IsTopLevel(*w) && (wasVisible || isVisible) && (moved || sized || wasVisible != isVisible)) {
    // A child draws into its top-level window's surface, so the parent must repaint the spot it
    // left. The old rectangle is already in the parent's client coordinates.
    if (Window* parent = Find(w->parent); parent && wasVisible && !(flags & SWP_NOREDRAW)) {
      RECT uncovered{old.left, old.top, old.right, old.bottom};
      user::InvalidateWindow(*parent, gdi::Region(uncovered), true, true);
    }
  }
  if (isVisible && !(flags & SWP_NOREDRAW)) {
    // A top-level window keeps its pixels where it goes, a new frame
    // included: only what it did not show before is painted, unless its
    // client area moved within it or its class redraws on a new size.
    bool framed = (flags & SWP_FRAMECHANGED) != 0;
    if (!wasVisible || (moved && !user::IsTopLevel(*w)) || (moved && !sized && !framed))
      user::InvalidateAll(*w, true);
    else if (sized || framed)
      user::InvalidateResized(*w, oldClient);
  }
  // Not tied to SWP_NOREDRAW: a top-level window that becomes visible is invalidated in full
  // either way.
  if (user::IsTopLevel(*w) && isVisible && !wasVisible) user::InvalidateAll(*w, true);

  // Activation goes by the change of the WS_VISIBLE bit alone, so showing an already shown window
  // through this call doesn't activate it.
  if (!wasShown && (w->style & WS_VISIBLE) && user::IsTopLevel(*w) && !(flags & SWP_NOACTIVATE))
    user::Activate(hwnd, WA_ACTIVE);
  if (wasShown && !(w->style & WS_VISIBLE) && user::IsTopLevel(*w)) user::ActivateAnotherThan(hwnd);
  // Activation sends messages that may destroy the window. The requested change was already made,
  // so the result is still TRUE.
  if (!(w = Find(hwnd))) return TRUE;

  // Comes after activation, so that the active flag given to the host is current.
  user::NotifyHost(*w);
  user::PlaceNativeChildren(*w);
  if (!(flags & SWP_NOSIZE) || !(flags & SWP_NOMOVE) || (flags & SWP_FRAMECHANGED)) {
    WINDOWPOS done = pos;
    // Flags are added for what turned out unchanged: moving a window to the rectangle it already
    // has reports both SWP_NOMOVE and SWP_NOSIZE.
    done.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    user::Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  }
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before, not whether the call worked. State bits are
// changed here and SetWindowPos does the rest; WM_SHOWWINDOW goes out only when WS_VISIBLE is
// about to change. The window is looked up again after each send, as a handler may destroy it.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool top = user::IsTopLevel(*w);
  // With these flags the zero position and size passed along are ignored.
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;

  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      user::Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
      if (!Find(hwnd)) return TRUE;
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kKeep | SWP_HIDEWINDOW | SWP_NOACTIVATE);
      return TRUE;

    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: {
      if (!wasVisible) user::Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(w = Find(hwnd))) return wasVisible;
      // Already minimised: `rect` is off the screen, and taking it as the restore position would
      // lose the real one.
      if (w->style & WS_MINIMIZE) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kKeep | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        return wasVisible;
      }
      // A maximised window's `rect` is the maximised one, so its saved normal rectangle is carried
      // over instead.
      RECT restoreTo = (w->style & WS_MAXIMIZE) ? w->normalRect : w->rect;
      // Set before the call so that the frame calculation gives an empty client area. WS_MAXIMIZE
      // is left as it was.
      w->style |= WS_MINIMIZE;
      SetWindowPos(hwnd, nullptr, user::kMinimizedRect.left, user::kMinimizedRect.top, user::Width(user::kMinimizedRect),
                   user::Height(user::kMinimizedRect), SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      if ((w = Find(hwnd))) {
        // SetWindowPos doesn't touch `normalRect` while WS_MINIMIZE is set, so it is stored here,
        // and the host is told again because it receives this rectangle for a minimised window.
        w->normalRect = restoreTo;
        user::NotifyHost(*w);
        user::ActivateAnotherThan(hwnd);
      }
      return wasVisible;
    }

    case SW_SHOWMAXIMIZED: {
      if (!wasVisible) user::Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(w = Find(hwnd))) return wasVisible;
      RECT restoreTo = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
      w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
      RECT work;
      SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
      // The side and bottom edges hang outside the work area, as the platform
      // maximises; the caption stays inside.
      RECT insets = user::FrameInsets(w->style, w->exStyle);
      // The top also uses the side inset, since the top inset includes the caption. With a work
      // area starting at (0,0), edges of 3 and a top inset of 22, the window starts at (-3,-3) and
      // its client area at y = 19.
      RECT max{work.left - insets.left, work.top - insets.left, work.right + insets.right,
               work.bottom + insets.bottom};
      SetWindowPos(hwnd, nullptr, max.left, max.top, user::Width(max), user::Height(max),
                   SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
      if ((w = Find(hwnd))) {
        w->normalRect = restoreTo;
        // SetWindowPos activates only a window that was hidden, so one already on screen is
        // activated here, before the host is told.
        user::Activate(hwnd, WA_ACTIVE);
        user::NotifyHost(*w);
      }
      return wasVisible;
    }

    case SW_SHOWNORMAL:
    case SW_RESTORE: {
      if (!wasVisible) user::Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(w = Find(hwnd))) return wasVisible;
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        RECT to = w->normalRect;
        // Cleared before the call, so that SetWindowPos computes a normal frame and records the
        // restored rectangle as the normal one.
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        SetWindowPos(hwnd, nullptr, to.left, to.top, user::Width(to), user::Height(to),
                     SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
      } else {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kKeep | SWP_SHOWWINDOW);
      }
      if (top && (w = Find(hwnd))) user::Activate(hwnd, WA_ACTIVE);
      return wasVisible;
    }

    default: {  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE
      if (wasVisible) return TRUE;
      user::Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!Find(hwnd)) return FALSE;
      // Of the commands that land here, only SW_SHOW lets SetWindowPos activate the window.
      UINT extra = command == SW_SHOW ? 0 : SWP_NOACTIVATE;
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kKeep | SWP_SHOWWINDOW | extra);
      return FALSE;
    }
  }
}

// Looks at WS_VISIBLE alone up the chain, so unlike IsReallyVisible it counts a minimised window
// and its children as visible.
BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  for (Window* cur = w; cur; cur = user::IsTopLevel(*cur) ? nullptr : Find(cur->parent))
    if (!(cur->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = user::WindowRectOnScreen(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, user::Width(w->client), user::Height(w->client)};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = Find(hwnd);
  if (!w || !point) return FALSE;
  POINT o = user::ClientOriginOnScreen(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = Find(hwnd);
  if (!w || !point) return FALSE;
  POINT o = user::ClientOriginOnScreen(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A handle that names no window leaves its origin at (0,0), which stands for screen coordinates.
// From a client origin of (113,132) to one of (100,100), each point moves by (13,32). The result
// packs the shift into two 16-bit halves, horizontal in the low one.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{}, b{};
  if (Window* w = Find(from)) a = user::ClientOriginOnScreen(*w);
  if (Window* w = Find(to)) b = user::ClientOriginOnScreen(*w);
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Text goes through the window procedure, so a window can handle it in its own way. Null is sent
// as an empty string.
BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  return user::Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  // Checked before the cast, as a negative size would become a huge unsigned one.
  if (!buffer || size <= 0) return 0;
  return static_cast<int>(user::Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) { return static_cast<int>(user::Send(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (region) {
    const gdi::Region* value = gdi::RegionOf(region);
    if (!value) return 0;
    // Copied before the handle is deleted. On a bad handle the function has already returned 0,
    // with the old shape kept and the handle still the caller's.
    w->shape = *value;
    DeleteObject(region);  // the system owns it from now on
  } else {
    w->shape.reset();
  }
  // Only top-level windows have a shape the host knows of; a null pointer removes it.
  if (user::IsTopLevel(*w)) host::CurrentHost().SetShape(hwnd, w->shape ? &*w->shape : nullptr);
  // The platform recalculates the frame when the region changes.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                   (redraw ? 0 : SWP_NOREDRAW));
  return 1;
}

// `copyInto` must be an existing region, which is overwritten. The shape is wrapped in a temporary
// handle because CombineRgn works on handles, and the caller gets the region type it returns, or
// ERROR_REGION if the window has no shape.
int GetWindowRgn(HWND hwnd, HRGN copyInto) {
  Window* w = Find(hwnd);
  if (!w || !w->shape || !copyInto) return ERROR_REGION;
  HRGN tmp = gdi::CreateRegionHandle(*w->shape);
  int type = CombineRgn(copyInto, tmp, nullptr, RGN_COPY);
  DeleteObject(tmp);
  return type;
}
