// The notification icon's presses and menu: the menu a desktop shows itself
// is the window's own, and however many presses the session bus sends, one
// menu at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell/notify_icon.h"
#include "platform/user/menu.h"
#include "support/test_desktop.h"

namespace {

constexpr UINT kCallback = WM_USER + 1001;
constexpr UINT kIconId = 128;
constexpr UINT kRestore = 2030, kExit = 2031, kGrayed = 2032;

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// The system's tray handling in small: a left press is logged, a right press
// tracks 还原 / 退出 (and a grayed item) at the pointer.
LRESULT IconOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kCallback) {
    if (lParam == WM_LBUTTONDOWN) Log().push_back("left press");
    if (lParam == WM_RBUTTONDOWN) {
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, kRestore, "还原");
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(menu, MF_STRING, kExit, "退出");
      AppendMenuA(menu, MF_STRING | MF_GRAYED, kGrayed, "灰");
      POINT at;
      GetCursorPos(&at);
      TrackPopupMenu(menu, 0x40, at.x, at.y, 0, hwnd, nullptr);
      DestroyMenu(menu);
    }
    return 0;
  }
  if (message == WM_COMMAND) {
    Log().push_back("command " + std::to_string(LOWORD(wParam)));
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void PumpUntilIdle() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class NotifyIconTest : public ::testing::Test {
 protected:
  NotifyIconTest() {
    host::InstallHost(&host_);
    Log().clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = IconOwnerProc;
    wc.lpszClassName = "NotifyIconTestWindow";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, "NotifyIconTestWindow", "owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                              nullptr);
    nid_.cbSize = kNotifyIconDataASize;
    nid_.hWnd = window_;
    nid_.uID = kIconId;
    nid_.uFlags = NIF_MESSAGE | NIF_ICON;
    nid_.uCallbackMessage = kCallback;
    host_.SetTray(host::NotifyIconShown::StatusNotifierItem);
  }
  ~NotifyIconTest() override {
    DestroyWindow(window_);
    test_support::InstallDefaultHost();
  }
  host::HeadlessHost host_;
  HWND window_ = nullptr;
  NOTIFYICONDATAA nid_{};
};

}  // namespace

TEST_F(NotifyIconTest, TheIconCarriesTheMenuTheWindowsRightPressTracksUnshown) {
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &nid_));
  PumpUntilIdle();
  const std::vector<host::MenuItem>& menu = host_.NotifyIcons().at({window_, kIconId}).menu;
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_EQ(menu[0].id, kRestore);
  EXPECT_EQ(menu[0].text, "还原");
  EXPECT_TRUE(menu[1].separator);
  EXPECT_EQ(menu[2].id, kExit);
  EXPECT_EQ(menu[2].text, "退出");
  EXPECT_TRUE(menu[3].grayed);
  EXPECT_TRUE(host_.Menus().empty()) << "nothing was shown";
  EXPECT_TRUE(Log().empty()) << "and nothing chosen";
}

TEST_F(NotifyIconTest, AChoiceInTheDesktopsMenuIsTheCommandOfTheWindowsOwnMenu) {
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &nid_));
  struct Case {
    UINT chosen;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {kRestore, {"command 2030"}},
      {kExit, {"command 2031"}},
      {kGrayed, {}},  // not enabled in the window's menu
      {4242, {}},     // an item the window's menu does not have
      {0, {}},
  };
  for (const Case& c : cases) {
    Log().clear();
    host_.ChooseInNotifyIconMenu(window_, kIconId, c.chosen);
    PumpUntilIdle();
    EXPECT_EQ(Log(), c.log) << "chosen " << c.chosen;
  }
  EXPECT_TRUE(host_.Menus().empty());
}

TEST_F(NotifyIconTest, OneMenuAtATimeHoweverManyRequestsCome) {
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &nid_));
  PumpUntilIdle();
  for (int i = 0; i < 300; ++i) host_.PressNotifyIcon(window_, kIconId, WM_RBUTTONDOWN, {1500, 1000});
  // While that menu is up, more requests and choices come.
  host_.WhileNextModal([&] {
    for (int i = 0; i < 300; ++i) {
      host_.PressNotifyIcon(window_, kIconId, WM_RBUTTONDOWN, {1500, 1000});
      host_.ChooseInNotifyIconMenu(window_, kIconId, kExit);
    }
  });
  PumpUntilIdle();
  ASSERT_EQ(host_.Menus().size(), 1u);
  EXPECT_EQ(host_.Menus()[0].at, (POINT{1500, 1000})) << "at the press";
  EXPECT_TRUE(Log().empty());

  // Once it is closed, the next request opens the menu again.
  host_.AnswerNextMenu(kRestore);
  host_.PressNotifyIcon(window_, kIconId, WM_RBUTTONDOWN, {10, 20});
  PumpUntilIdle();
  EXPECT_EQ(host_.Menus().size(), 2u);
  EXPECT_EQ(Log(), (std::vector<std::string>{"command 2030"}));

  // Left presses are presses, not menus: those waiting together are one.
  Log().clear();
  for (int i = 0; i < 300; ++i) host_.PressNotifyIcon(window_, kIconId, WM_LBUTTONDOWN, {1500, 1000});
  PumpUntilIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"left press"}));
}
