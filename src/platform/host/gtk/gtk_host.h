// The real desktop: GTK 3 on X11, one undecorated GTK window per top-level
// window of the layer, placed where the layer says and showing its surface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace host {

class GtkHost : public Host {
 public:
  // Opens the X display (GTK's arguments are taken out of argv). Exits the
  // process with a message when there is no display, as gtk_init does.
  GtkHost(int* argc, char*** argv);
  ~GtkHost() override;
  GtkHost(const GtkHost&) = delete;
  GtkHost& operator=(const GtkHost&) = delete;

  SIZE ScreenSize() override;
  RECT WorkArea() override;
  DWORD NowMs() override;

  void WindowCreated(HWND hwnd) override;
  void WindowDestroyed(HWND hwnd) override;
  void WindowChanged(HWND hwnd, const TopLevelState& state) override;
  void SetTitle(HWND hwnd, const std::string& title) override;
  void SetIcons(HWND hwnd, HICON big, HICON small) override;
  void SetShape(HWND hwnd, const gdi::Region* shape) override;
  void Present(HWND hwnd, const gdi::Surface& surface, const gdi::Region& damage) override;
  void Activate(HWND hwnd) override;
  void SetCursor(HCURSOR cursor) override;

  void PlaceNativeChild(HWND topLevel, NativeChild* child, RECT rect, bool visible) override;
  void RemoveNativeChild(NativeChild* child) override;

  bool WaitForEvents() override;
  void BeginPointerGrab(HWND hwnd) override;
  void EndPointerGrab() override;

  int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
  UINT TrackPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at, UINT flags,
                      const RECT* exclude) override;
  NotifyIconShown AddNotifyIcon(const NotifyIconRequest& request) override;
  bool DeleteNotifyIcon(HWND hwnd, UINT id) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
