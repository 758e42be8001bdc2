// A desktop in memory for tests: windows are records, input is injected by
// script steps that run whenever the layer waits, modal questions have
// scripted answers, and a top-level window can be captured as it is seen.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"

namespace host {

class HeadlessHost : public Host {
 public:
  struct WindowRecord {
    TopLevelState state;
    std::string title;
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    bool shaped = false;
    gdi::Region shape;
    int presents = 0;
    // What the layer presented: captures read this, never the layer's windows.
    std::shared_ptr<gdi::Surface> frame;
    std::map<NativeChild*, std::pair<RECT, bool>> natives;
  };
  struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
  };
  struct MenuRecord {
    HWND owner;
    std::vector<MenuItem> items;
    POINT at;
    UINT flags;
    bool hadRect;
    RECT rect;
  };

  explicit HeadlessHost(SIZE screen = {1920, 1080}, RECT workArea = {0, 0, 1920, 1040});

  // Script: each step runs when the layer next waits for events.
  void Then(std::function<void()> step);
  bool ScriptDone() const { return steps_.empty(); }
  void SetWorkArea(RECT work) { workArea_ = work; }
  void SetScreenSize(SIZE size) { screen_ = size; }

  // Input, injected as the desktop would deliver it.
  void MoveTo(POINT screen);
  void Press(POINT screen);
  void Release(POINT screen);
  void Click(POINT screen);
  void DoubleClick(POINT screen);
  void RightPress(POINT screen);
  void KeyDown(UINT virtualKey);
  void KeyUp(UINT virtualKey);
  void Key(UINT virtualKey);  // down and up
  void AltF4();
  void AdvanceMs(DWORD ms) { now_ += ms; }
  // What the desktop asks of a window (taskbar, window manager).
  void RequestClose(HWND hwnd);
  void RequestShowState(HWND hwnd, ShowState state);
  // The window manager puts a top-level window elsewhere than the layer
  // asked; the layer hears of it as from the display server.
  void PlaceByDesktop(HWND hwnd, RECT rect);
  // A panel along the top whose rows the window manager keeps windows off
  // (0: none): a shown window asked above them is put just below.
  void ReserveTopRows(int rows) { reservedTop_ = rows; }
  // The desktop's own presses on a notification icon and choices in the
  // icon's menu that it shows itself, as a panel on the session bus sends them.
  void PressNotifyIcon(HWND hwnd, UINT id, UINT mouseMessage, POINT screen);
  void ChooseInNotifyIconMenu(HWND hwnd, UINT id, UINT commandId);

  // Scripted answers to modal questions; unanswered ones take the first button.
  void AnswerNextMessageBox(int answer) { boxAnswers_.push_back(answer); }
  void AnswerNextMenu(UINT id) { menuAnswers_.push_back(id); }
  // Runs while the next message box or menu is up, before it answers.
  void WhileNextModal(std::function<void()> step) { modalSteps_.push_back(std::move(step)); }
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
  void ClearMessageBoxes() { boxes_.clear(); }
  const std::vector<MenuRecord>& Menus() const { return menus_; }
  const std::map<std::pair<HWND, UINT>, NotifyIconRequest>& NotifyIcons() const { return icons_; }
  const std::vector<std::string>& NotifyIconLog() const { return iconLog_; }
  // What shows icons on this desktop; a tray manager unless said otherwise.
  void SetTray(NotifyIconShown tray) { tray_ = tray; }
  // The notification area came back empty, as after the shell's restart.
  void ForgetNotifyIcons() { icons_.clear(); }

  // What is shown.
  const WindowRecord* Record(HWND hwnd) const;
  std::vector<HWND> TaskbarEntries() const;
  // The window's pixels as seen: alpha 0 outside its shape.
  gdi::Surface Capture(HWND hwnd) const;
  bool WritePng(HWND hwnd, const std::string& path) const;
  HCURSOR Cursor() const { return cursor_; }

  // Host
  SIZE ScreenSize() override { return screen_; }
  RECT WorkArea() override { return workArea_; }
  DWORD NowMs() override { return now_; }
  void WindowCreated(HWND hwnd) override;
  void WindowDestroyed(HWND hwnd) override;
  void WindowChanged(HWND hwnd, const TopLevelState& state) override;
  void SetTitle(HWND hwnd, const std::string& title) override;
  void SetIcons(HWND hwnd, HICON big, HICON small) override;
  void SetShape(HWND hwnd, const gdi::Region* shape) override;
  void Present(HWND hwnd, const gdi::Surface& surface, const gdi::Region& damage) override;
  void Activate(HWND) override {}
  void SetCursor(HCURSOR cursor) override { cursor_ = cursor; }
  void PlaceNativeChild(HWND topLevel, NativeChild* child, RECT rect, bool visible) override;
  void RemoveNativeChild(NativeChild* child) override;
  bool WaitForEvents() override;
  void BeginPointerGrab(HWND) override { grabbing_ = true; }
  void EndPointerGrab() override { grabbing_ = false; }
  int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
  UINT TrackPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at, UINT flags,
                      const RECT* exclude) override;
  NotifyIconShown AddNotifyIcon(const NotifyIconRequest& request) override;
  bool DeleteNotifyIcon(HWND hwnd, UINT id) override;

 private:
  void RunModalStep();

  SIZE screen_;
  RECT workArea_;
  DWORD now_ = 1000;
  POINT pointer_{};
  bool grabbing_ = false;
  HCURSOR cursor_ = nullptr;
  std::deque<std::function<void()>> steps_;
  std::deque<std::function<void()>> modalSteps_;
  std::map<HWND, WindowRecord> windows_;
  std::deque<int> boxAnswers_;
  std::deque<UINT> menuAnswers_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<MenuRecord> menus_;
  std::map<std::pair<HWND, UINT>, NotifyIconRequest> icons_;
  std::vector<std::string> iconLog_;
  NotifyIconShown tray_ = NotifyIconShown::XEmbedTray;
  int reservedTop_ = 0;
};

}  // namespace host
