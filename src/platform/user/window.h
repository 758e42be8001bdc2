// The window object behind an HWND, and the window manager's state: what the
// layer's calls share and the platform keeps out of sight.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/host/host.h"
#include "platform/user/user.h"

namespace user {

struct WindowClass {
  std::string name;
  WNDPROC proc = nullptr;
  UINT style = 0;
  int windowExtra = 0;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
};

struct DialogState;  // the dialog manager's part of a dialog window

struct Window {
  Window();
  ~Window();  // where DialogState is complete
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND handle = nullptr;
  const WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;  // child windows
  HWND owner = nullptr;   // top-level windows
  UINT_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;  // cbWndExtra, in pointer-sized slots
  std::string text;

  // Window rectangle: screen coordinates for a top-level window, the parent's
  // client coordinates for a child. Client area: window coordinates.
  RECT rect;
  RECT client;
  RECT normalRect;  // where a minimised or maximised window is restored to
  bool frameless = false;  // non-client area removed by the last frame calculation

  std::vector<HWND> children;  // z-order, topmost first
  gdi::Region update;          // client coordinates
  bool eraseNeeded = false;
  bool paintInternal = false;
  std::optional<gdi::Region> shape;  // window region, window coordinates

  std::unique_ptr<gdi::Surface> surface;  // top-level windows only
  gdi::Region damage;                     // surface coordinates, not yet presented

  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  HWND lastFocus = nullptr;  // dialogs and top-level windows: focus to restore
  std::unique_ptr<DialogState> dialog;
  host::NativeChild* nativeChild = nullptr;

  bool destroying = false;
  bool created = false;  // WM_CREATE has returned
  bool trackLeave = false;
};

// The window manager's shared state.
struct Desktop {
  std::vector<HWND> topLevels;  // z-order, topmost first
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  POINT cursorPos;
  bool dragFullWindows = false;
  BYTE keyState[256] = {};  // bit 0x80 down, 0x01 toggled
  // The last press, for double-click detection.
  UINT lastClickMessage = 0;
  HWND lastClickWindow = nullptr;
  DWORD lastClickTime = 0;
  POINT lastClickPos;
  bool lastClickWasDouble = false;
  HWND mouseWindow = nullptr;  // the window last under the pointer
  MSG currentMessage;          // for GetMessageTime/GetMessagePos
};

Desktop& TheDesktop();
Window* Find(HWND hwnd);
bool IsTopLevel(const Window& w);
Window* TopLevelOf(Window* w);
std::size_t LiveWindowCount();

// Geometry shared by the calls.
POINT ClientOriginOnScreen(const Window& w);
POINT ClientOriginInSurface(const Window& w);  // of the top-level surface
RECT WindowRectOnScreen(const Window& w);
// Non-client insets for a style: left, top, right, bottom widths.
RECT FrameInsets(DWORD style, DWORD exStyle);
void RecalculateFrame(Window& w);
void NotifyHost(Window& w);
// The desktop has a top-level window at `rect` now (screen coordinates).
void PlacedByDesktop(HWND hwnd, RECT rect);
bool IsReallyVisible(const Window& w);  // the window and all its ancestors
int ShowCommandState(const Window& w);

// Painting shared by the calls.
gdi::Region VisibleRegionInSurface(const Window& w, bool clientOnly);
void InvalidateWindow(Window& w, const gdi::Region& clientRegion, bool erase, bool children);
void InvalidateAll(Window& w, bool erase);
// After a new size: what the window shows now and did not (`oldClient`, its
// client rectangle before), or all of it where its class redraws on that change.
void InvalidateResized(Window& w, const RECT& oldClient);
HWND NextWindowToPaint();
void PresentPendingDamage();

// Message plumbing shared by the calls.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void SetFocusInternal(HWND hwnd);
void Activate(HWND topLevel, WORD how);
void DestroyTree(HWND hwnd);

}  // namespace user
