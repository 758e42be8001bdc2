// The boundary to the outside world. The window layer keeps all logic; a host
// presents pixels and shapes, reports input, places and shows top-level
// windows, gives the screen and the work area, and carries the modal services
// that belong to the desktop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace host {

enum class ShowState { Hidden, Normal, Minimized, Maximized };

// Everything a host needs to place one top-level window.
struct TopLevelState {
  RECT rect;  // screen coordinates, device pixels
  ShowState show = ShowState::Hidden;
  bool taskbarEntry = false;
  bool active = false;
  HWND owner = nullptr;
};

struct MenuItem {
  UINT id = 0;  // 0 with an empty text: a separator
  std::string text;
  bool separator = false;
  bool grayed = false;
};

// What shows a notification icon: a StatusNotifierItem host on the session
// bus, an XEmbed tray manager, or nothing on this desktop.
enum class NotifyIconShown { Nowhere, StatusNotifierItem, XEmbedTray };

struct NotifyIconRequest {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::string tip;
  // What the window's right press on the icon shows, for desktops that show
  // an icon's menu themselves; empty when it shows none.
  std::vector<MenuItem> menu;
};

// A native child placed over a top-level surface (a browser engine's widget).
class NativeChild {
 public:
  virtual ~NativeChild() = default;
};

class Host {
 public:
  virtual ~Host() = default;

  // Screen and time.
  virtual SIZE ScreenSize() = 0;
  virtual RECT WorkArea() = 0;
  virtual DWORD NowMs() = 0;

  // Top-level windows.
  virtual void WindowCreated(HWND hwnd) = 0;
  virtual void WindowDestroyed(HWND hwnd) = 0;
  virtual void WindowChanged(HWND hwnd, const TopLevelState& state) = 0;
  virtual void SetTitle(HWND hwnd, const std::string& title) = 0;
  virtual void SetIcons(HWND hwnd, HICON big, HICON small) = 0;
  // The window's shape in window coordinates; nullptr: rectangular.
  virtual void SetShape(HWND hwnd, const gdi::Region* shape) = 0;
  // `damage` is in surface (window) coordinates.
  virtual void Present(HWND hwnd, const gdi::Surface& surface, const gdi::Region& damage) = 0;
  virtual void Activate(HWND hwnd) = 0;
  virtual void SetCursor(HCURSOR cursor) = 0;

  // A native child at `rect` of the top-level window's surface.
  virtual void PlaceNativeChild(HWND topLevel, NativeChild* child, RECT rect, bool visible) = 0;
  virtual void RemoveNativeChild(NativeChild* child) = 0;

  // Input. WaitForEvents blocks until the host has delivered at least one
  // event to the layer and returns true, or returns false when none can ever
  // come (a headless script that has run out).
  virtual bool WaitForEvents() = 0;
  virtual void BeginPointerGrab(HWND hwnd) = 0;
  virtual void EndPointerGrab() = 0;

  // Modal services of the desktop.
  virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
  // Returns the chosen item's id, or 0 when the menu was dismissed.
  virtual UINT TrackPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at, UINT flags,
                              const RECT* exclude) = 0;
  // Nowhere when no tray of the desktop can show it (no icon is kept then),
  // or when the window has an icon of that id already.
  virtual NotifyIconShown AddNotifyIcon(const NotifyIconRequest& request) = 0;
  virtual bool DeleteNotifyIcon(HWND hwnd, UINT id) = 0;
};

// The process's host. The layer calls it; it is installed before any window.
Host& CurrentHost();
void InstallHost(Host* host);
bool HasHost();

}  // namespace host
