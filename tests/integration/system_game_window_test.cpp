// The game window: geometry from the work area, layout, the painted title
// bar, maximise and restore, keys, and its commands, menus and tray icon.
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "game/game_view_dlg.h"
#include "game/my_html_view2.h"
#include "launcher/my_html_view.h"
#include "platform/inet/url_cache.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "support/scripted_engine.h"
#include "system_fixture.h"
#ifndef _WIN32
#include "support/fault_arming.h"
#include "support/headless_host.h"
#include "support/test_desktop.h"
#endif

namespace {

// Drives the game window through whole runs of the program on the test desk. A test queues its
// steps with Then; RunLauncher starts the program, which works through them whenever it waits for
// input, and returns once a step has asked for the end with EndProgram. The windows exist just
// while the program runs, so steps copy what they see into the test's locals, and checks on those
// copies follow RunLauncher. Answers to message boxes and menus are set before the action that
// opens them. An action and the look at its result sit in separate steps, so the program can react
// in between.
constexpr const char* kServerUrl = "http://127.0.0.1:8765/game?server_id=1";

class GameWindowTest : public LauncherTest {
 protected:
  // Goes through the launcher without a null check, so call it from steps, while the program is
  // running. The dialog object can exist without a window, which is why GameWindow() may give null
  // even when this does not.
  CGameViewDlg* Game() const { return Launcher()->GameDialog(); }
  HWND GameWindow() const { return Game() ? Game()->GetSafeHwnd() : nullptr; }
  void OpenGame() { Launcher()->OpenGameWindow(kServerUrl); }
  // Posted, not sent: the running step returns first, and the launcher closes when its message
  // loop gets to the request. Whatever a step reads after this call still sees the live windows.
  void EndProgram() { PostMessageA(LauncherWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }
  RECT WindowRect(HWND hwnd) const {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
  }
  // A control's rectangle in the game window's client coordinates.
  RECT ControlRect(UINT id) const {
    // GetWindowRect gives screen coordinates, so both corners are mapped separately. With the
    // window at (240, 52), a control at screen (240, 52)-(418, 79) comes out as (0, 0)-(178, 27).
    RECT r = WindowRect(GetDlgItem(GameWindow(), static_cast<int>(id)));
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(GameWindow(), &a);
    ScreenToClient(GameWindow(), &b);
    return {a.x, a.y, b.x, b.y};
  }
  POINT ScreenPointOf(UINT id) const {
    // Five pixels in from the top left corner is inside even the smallest button pressed here. The
    // point is worked out at each call, because the buttons move when the window is maximised or
    // restored.
    RECT r = WindowRect(GetDlgItem(GameWindow(), static_cast<int>(id)));
    return {r.left + 5, r.top + 5};
  }
  // A pointer click at a screen position, not a WM_COMMAND: the button has to be on screen and
  // uncovered at that moment.
  void PressButton(UINT id) { desk::Click(ScreenPointOf(id)); }
  // Icon(1) is the face that the double-click test compares with the .normal icon resources.
  HICON MaximizeNormalIcon() const { return Game()->m_btnMaximize.Icon(1).hIcon; }
#ifndef _WIN32
  // The tests' desktop that desk_ installed, for what only it can be told.
  static host::HeadlessHost& Host() { return dynamic_cast<host::HeadlessHost&>(host::CurrentHost()); }
#endif
};

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// An icon drawn at its own size over magenta, read back row by row.
std::vector<COLORREF> LookOf(HICON icon) {
  // The size of a title bar button. Looks are compared pixel by pixel because handles say nothing:
  // two handles may hold the same picture. A successful call gives 28 * 22 = 616 colours; a failed
  // DrawIconEx gives an empty vector, which callers must rule out before comparing, as two empty
  // ones would be equal.
  constexpr int kWidth = 28, kHeight = 22;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made compatible with the screen and not with dc: a fresh memory DC holds a monochrome bitmap,
  // and one compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Transparent parts of the icon let the magenta through, so its shape counts in the comparison
  // as well as its colours.
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, magenta);
  std::vector<COLORREF> look;
  if (DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL))
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) look.push_back(GetPixel(dc, x, y));
  // A bitmap cannot be deleted while a DC has it selected, so the old one goes back in first.
  SelectObject(dc, old);
  DeleteObject(magenta);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return look;
}

}  // namespace

TEST_F(GameWindowTest, TheWindowStartsFromTheWorkArea) {
  struct Case {
    RECT work;
    RECT expected;
  };
  // The expected sizes are 75% of the work area's width, and 65% of that width as the height,
  // fractions dropped. For 1366 x 728: 1366 * 0.75 gives 1024, 1024 * 0.65 gives 665, and centring
  // gives left (1366 - 1024) / 2 = 171 and top (728 - 665) / 2 = 31. The work area's own left and
  // top are not added: in the last case the top is (1040 - 936) / 2 = 52, not 92.
  const Case cases[] = {
      {{0, 0, 1920, 1040}, {240, 52, 240 + 1440, 52 + 936}},
      {{0, 0, 1366, 728}, {171, 31, 171 + 1024, 31 + 665}},
      {{62, 0, 1920, 1080}, {232, 87, 232 + 1393, 87 + 905}},  // not moved right by the taskbar
      {{0, 40, 1920, 1080}, {240, 52, 240 + 1440, 52 + 936}},
  };
  for (const Case& c : cases) {
    // Set before the program starts, since the window takes its geometry from the work area when
    // it opens. Each case is a complete run of its own.
    desk::SetWorkArea(c.work);
    RECT got{}, client{};
    Then([&] { OpenGame(); });
    Then([&] {
      got = WindowRect(GameWindow());
      GetClientRect(GameWindow(), &client);
      EndProgram();
    });
    RunLauncher();
    EXPECT_EQ(got, c.expected) << "work area right " << c.work.right;
    // A client area as large as the whole window means that no border or caption takes any room.
    EXPECT_EQ(client, (RECT{0, 0, Width(c.expected), Height(c.expected)})) << "no frame left";
  }
}

TEST_F(GameWindowTest, AfterCreateTheLinkButtonsAreHiddenAndTheRestLaidOutFromTheRightEdge) {
  desk::SetWorkArea({0, 0, 1920, 1040});
  std::map<UINT, std::pair<RECT, bool>> seen;
  RECT view{};
  Then([&] { OpenGame(); });
  Then([&] {
    // ControlRect gives client coordinates, while the view below is recorded in screen
    // coordinates; the expected values differ accordingly.
    for (UINT id : {1000u, 1001u, 1002u, 1003u, 1004u, 1005u, 1006u, 1007u, 1008u, 1012u})
      seen[id] = {ControlRect(id), IsWindowVisible(GetDlgItem(GameWindow(), static_cast<int>(id))) != FALSE};
    view = WindowRect(Game()->m_pGameView->GetSafeHwnd());
    EndProgram();
  });
  RunLauncher();
  // 75% of the 1920 pixel work area, as in the geometry test. Positions counted from w follow the
  // right edge.
  const int w = 1440;
  // Four buttons of 28 x 22 stand side by side up to the right edge: they start at w - 112, w -
  // 84, w - 56 and w - 28, in the order 1008, 1005, 1007, 1006.
  EXPECT_EQ(seen[1008], std::make_pair(RECT{w - 112, 0, w - 84, 22}, true));
  EXPECT_EQ(seen[1005], std::make_pair(RECT{w - 84, 0, w - 56, 22}, true));
  EXPECT_EQ(seen[1007], std::make_pair(RECT{w - 56, 0, w - 28, 22}, true));
  EXPECT_EQ(seen[1006], std::make_pair(RECT{w - 28, 0, w, 22}, true));
  EXPECT_EQ(seen[1004], std::make_pair(RECT{w - 168, 4, w - 130, 22}, true));
  for (UINT link : {1000u, 1001u, 1002u, 1003u}) EXPECT_FALSE(seen[link].second) << link;
  // A hidden link button still gets its place in the layout, so its rectangle can be checked
  // although it is not visible.
  EXPECT_EQ(seen[1001].first, (RECT{w - 328, 4, w - 290, 22}));
  EXPECT_EQ(seen[1012], std::make_pair(RECT{0, 0, 178, 27}, true));
  // The page view starts 27 pixels below the window's top, right under the title bar, and fills
  // the rest down to the bottom edge.
  EXPECT_EQ(view, (RECT{240, 52 + 27, 240 + 1440, 52 + 936}));
}

TEST_F(GameWindowTest, TheTitleBarHasABlackOutlineAndTheStripInside) {
  desk::Image seen;
  int width = 0;
  Then([&] { OpenGame(); });
  Then([&] {
    // The capture has to be taken in a step, while the window is still on screen; its pixels are
    // examined after the run.
    seen = desk::Capture(GameWindow());
    width = Width(WindowRect(GameWindow()));
    EndProgram();
  });
  RunLauncher();
  ASSERT_EQ(seen.width, width);
  // Between the banner and the buttons nothing covers the title bar.
  for (int x = 200; x < width - 340; x += 37) {
    // Rows 0 and 26 are the first and last of the 27 pixel title bar. Starting at x = 200 clears
    // the banner, which ends at 178, and stopping before width - 340 stays left of the link button
    // at width - 328. The step of 37 samples the line instead of reading every pixel.
    EXPECT_EQ(seen.Pixel(x, 0), 0u) << x;
    EXPECT_EQ(seen.Pixel(x, 26), 0u) << x;
  }
  // The close button covers x = width - 1 in rows 0..21 and the banner x = 0;
  // below the button the right-hand side of the outline shows.
  for (int y = 22; y < 27; ++y) EXPECT_EQ(seen.Pixel(width - 1, y), 0u) << y;
  HBITMAP strip = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(164));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip);
  // Rows 1 to 25 lie between the two outline rows. Row y of the bar must show row y of the bitmap,
  // and column 0 can stand for x = 300 because the strip is expected to look the same all along
  // the bar.
  for (int y = 1; y <= 25; ++y) {
    COLORREF c = GetPixel(dc, 0, y);
    // A COLORREF keeps red in its lowest byte, the captured pixel keeps blue there, so the
    // channels are swapped. RGB(0x12, 0x34, 0x56) is the COLORREF 0x563412 and becomes 0x123456.
    std::uint32_t expected = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    EXPECT_EQ(seen.Pixel(300, y), expected) << "row " << y;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(strip);
}

TEST_F(GameWindowTest, MaximisingWithATaskbarFillsTheWorkAreaAndTheViewBelowTheTitleBar) {
  if (!desk::KeepsBorderlessWindowsMaximised()) GTEST_SKIP() << "this desktop does not keep the window maximised";
  desk::SetWorkArea({0, 0, 1920, 1040});
  RECT maximized{}, view{}, restored{};
  bool zoomed = false;
  Then([&] { OpenGame(); });
  Then([&] { PressButton(IDC_GAME_MAXIMIZE); });
  Then([&] {
    // Everything about the maximised state is read before the second press, because the same
    // button restores the window.
    maximized = WindowRect(GameWindow());
    zoomed = IsZoomed(GameWindow());
    view = WindowRect(Game()->m_pGameView->GetSafeHwnd());
    PressButton(IDC_GAME_MAXIMIZE);
  });
  Then([&] {
    restored = WindowRect(GameWindow());
    EndProgram();
  });
  RunLauncher();
  EXPECT_TRUE(zoomed);
  EXPECT_EQ(maximized.left, 0);
  EXPECT_EQ(maximized.top, 0);
  // Upper bounds and not exact sizes, so a desktop may give the maximised window somewhat less.
  // The view is then checked against the size the window really got.
  EXPECT_LE(Width(maximized), GetSystemMetrics(SM_CXFULLSCREEN));
  EXPECT_LE(Height(maximized), 1040);
  EXPECT_EQ(view, (RECT{0, 27, maximized.right, maximized.bottom}));
  EXPECT_EQ(restored, (RECT{240, 52, 240 + 1440, 52 + 936}));
}

// Maximised, the title bar is painted anew across its width: the outline's
// right-hand side of the normal size does not stay behind inside it.
TEST_F(GameWindowTest, MaximisedTheTitleBarIsOutlinedAtItsNewEdgeOnly) {
  if (!desk::KeepsBorderlessWindowsMaximised()) GTEST_SKIP() << "this desktop does not keep the window maximised";
  desk::SetWorkArea({0, 0, 1920, 1040});
  desk::Image seen;
  int normalWidth = 0, width = 0;
  Then([&] { OpenGame(); });
  Then([&] {
    // Taken before the press: normalWidth - 1 is the column where the old outline stood.
    normalWidth = Width(WindowRect(GameWindow()));
    PressButton(IDC_GAME_MAXIMIZE);
  });
  Then([&] {
    seen = desk::Capture(GameWindow());
    width = Width(WindowRect(GameWindow()));
    EndProgram();
  });
  RunLauncher();
  ASSERT_GT(seen.width, 0);
  // Without real growth the old and the new edge would be the same column, and the two checks
  // below would contradict each other. The bound on seen.width keeps the column that is read
  // inside the capture.
  ASSERT_GT(width, normalWidth);
  ASSERT_LE(width, seen.width);
  // Rows 22 to 25 are the ones that can tell: above them the 22 pixel high buttons cover the right
  // edge, and row 26 is the bottom outline, black over the whole width.
  for (int y = 22; y < 26; ++y) {
    EXPECT_NE(seen.Pixel(normalWidth - 1, y), 0u) << "row " << y;
    EXPECT_EQ(seen.Pixel(width - 1, y), 0u) << "row " << y;
  }
}

TEST_F(GameWindowTest, ADoubleClickOnTheTitleBarTogglesAndSwapsTheMaximiseIcons) {
  if (!desk::KeepsBorderlessWindowsMaximised()) GTEST_SKIP() << "this desktop does not keep the window maximised";
  // Both start with the opposite of what is expected, so a step that does not run makes the test
  // fail.
  bool afterFirst = false, afterSecond = true;
  std::vector<COLORREF> restoreLook, maximiseLook;
  Then([&] { OpenGame(); });
  Then([&] {
    RECT r = WindowRect(GameWindow());
    // 400 pixels from the left is past the banner and short of the buttons, and row 10 is within
    // the 27 pixel title bar.
    desk::DoubleClick({r.left + 400, r.top + 10});
  });
  Then([&] {
    afterFirst = IsZoomed(GameWindow());
    // Drawn here and now, because the button's icon has to be alive for it and the next toggle
    // changes it.
    restoreLook = LookOf(MaximizeNormalIcon());
    RECT r = WindowRect(GameWindow());
    // Time moves on so that this click is not paired with the previous double-click. The rectangle
    // was read again just before, since maximising moved the window.
    desk::AdvanceMs(1000);
    desk::DoubleClick({r.left + 400, r.top + 10});
  });
  Then([&] {
    afterSecond = IsZoomed(GameWindow());
    maximiseLook = LookOf(MaximizeNormalIcon());
    RECT r = WindowRect(GameWindow());
    desk::AdvanceMs(1000);
    desk::DoubleClick({r.left + 400, r.top + 40});  // below the title bar: the page
  });
  Then([&] {
    EXPECT_FALSE(IsZoomed(GameWindow()));
    EndProgram();
  });
  RunLauncher();
  EXPECT_TRUE(afterFirst);
  EXPECT_FALSE(afterSecond);
  // LookOf returns nothing when drawing fails, so the comparisons below mean something only with
  // both looks filled.
  ASSERT_FALSE(restoreLook.empty());
  ASSERT_FALSE(maximiseLook.empty());
  EXPECT_NE(restoreLook, maximiseLook);
  // The normal faces: restore while maximised, maximise after.
  for (auto [id, look] : {std::pair{kRestoreIcons.normal, &restoreLook}, std::pair{kMaximizeIcons.normal, &maximiseLook}}) {
    // Size 0 without LR_DEFAULTSIZE loads the icon at its own size, the size LookOf draws. It is
    // not loaded as shared, so it must be destroyed here.
    HICON icon = static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, 0));
    EXPECT_EQ(LookOf(icon), *look) << "icon " << id;
    DestroyIcon(icon);
  }
}

TEST_F(GameWindowTest, EscapeAndEnterNeitherCloseTheWindowNorCountAsCommands) {
  bool visible = false;
  Then([&] { OpenGame(); });
  Then([&] {
    // With the focus on the close button, Enter has the target where a press would show: it would
    // bring up the question about leaving. Escape normally cancels a dialog, which would close the
    // window.
    SetFocus(GetDlgItem(GameWindow(), IDC_GAME_CLOSE));
    desk::Key(VK_ESCAPE);
    desk::Key(VK_RETURN);
  });
  Then([&] {
    visible = IsWindowVisible(GameWindow());
    EndProgram();
  });
  RunLauncher();
  EXPECT_TRUE(visible);
  EXPECT_TRUE(desk::MessageBoxes().empty()) << "Enter on the close button does not press it";
}

TEST_F(GameWindowTest, CloseAnsweredNoKeepsTheGameAndYesGoesBackToLogin) {
  struct Case {
    int answer;
    bool stillInGame;
  };
  for (const Case c : {Case{IDNO, true}, Case{IDYES, false}}) {
    bool inGame = false;
    Then([&] { OpenGame(); });
    Then([&] {
      // The answer must be in place before the click, because the box opens while the program is
      // still handling that click.
      desk::AnswerNextMessageBox(c.answer);
      PressButton(IDC_GAME_CLOSE);
    });
    Then([&] {
      // Tests the handle first, since after Yes there may be no game window left to ask about.
      inGame = GameWindow() && IsWindowVisible(GameWindow());
      EndProgram();
    });
    RunLauncher();
    EXPECT_EQ(inGame, c.stillInGame);
    ASSERT_FALSE(desk::MessageBoxes().empty());
    // The last box is the one from this run, whatever the earlier case has recorded.
    const auto& box = desk::MessageBoxes().back();
    EXPECT_EQ(box.text, "正在游戏中，确认退出？");
    EXPECT_EQ(box.caption, "提示");
    EXPECT_EQ(box.buttons, static_cast<UINT>(MB_YESNO));
  }
}

TEST_F(GameWindowTest, AltF4OnTheGameWindowAsksLikeTheCloseButton) {
  bool inGame = true, launcherShown = false;
  Then([&] { OpenGame(); });
  Then([&] {
    desk::AnswerNextMessageBox(IDYES);
    // The keystroke names no window: it reaches the game window because that is the active one.
    desk::AltF4();
  });
  Then([&] {
    inGame = GameWindow() != nullptr;
    launcherShown = IsWindowVisible(LauncherWindow());
    EndProgram();
  });
  RunLauncher();
  EXPECT_FALSE(inGame);
  EXPECT_TRUE(launcherShown);
  // Exactly one question: closing asks once, and ending the program from the login page afterwards
  // asks nothing.
  ASSERT_EQ(desk::MessageBoxes().size(), 1u);
}

TEST_F(GameWindowTest, ToTheTrayAndBackWithALeftPressComesBackNormalWithTheMaximiseLook) {
  if (!desk::KeepsBorderlessWindowsMaximised()) GTEST_SKIP() << "this desktop does not keep the window maximised";
  bool hidden = false, entry = true, iconShown = false, restoredNormal = false, iconGone = false;
  HICON look = nullptr;
  HWND game = nullptr;
  Then([&] { OpenGame(); });
  // Maximised first, so that coming back at normal size is a real change and not just the state it
  // had before.
  Then([&] { PressButton(IDC_GAME_MAXIMIZE); });
  Then([&] { PressButton(IDC_GAME_TOTRAY); });
  Then([&] {
    // The handle is kept for the later step, which checks the same window and its icon.
    game = GameWindow();
    hidden = !IsWindowVisible(game);
    entry = desk::HasTaskbarEntry(game);
    iconShown = desk::ShowsNotifyIcon(game, 128);
#ifndef _WIN32  // the shell gives nothing of an icon back but that it is there
    auto it = Host().NotifyIcons().find({game, 128});
    EXPECT_TRUE(it != Host().NotifyIcons().end() && it->second.callbackMessage == WM_TRAY_NOTIFY &&
                it->second.tip.empty() && it->second.icon == Game()->m_hTrayIcon);
#endif
    // Icon 128 at the notification area's own size, which the shell asks for.
    ICONINFO tray{};
    // ASSERT leaves just this lambda, not the test. The next step is already queued, so the
    // program still ends.
    ASSERT_TRUE(GetIconInfo(Game()->m_hTrayIcon, &tray));
    BITMAP bm{};
    GetObjectA(tray.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(bm.bmHeight, GetSystemMetrics(SM_CYSMICON));
    // GetIconInfo hands out copies of both bitmaps, and the caller has to delete them; the icon
    // itself stays untouched.
    DeleteObject(tray.hbmColor);
    DeleteObject(tray.hbmMask);
    // The tray reports the left button going down.
    PostMessageA(game, WM_TRAY_NOTIFY, 128, WM_LBUTTONDOWN);
  });
  Then([&] {
    // Three separate conditions, as a window can be visible and yet maximised or minimised.
    restoredNormal = IsWindowVisible(game) && !IsZoomed(game) && !IsIconic(game);
    iconGone = !desk::ShowsNotifyIcon(game, 128);
    look = MaximizeNormalIcon();
    EndProgram();
  });
  RunLauncher();
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(entry);
  EXPECT_TRUE(iconShown);
  EXPECT_TRUE(restoredNormal);
  EXPECT_TRUE(iconGone);
  EXPECT_NE(look, nullptr);
}

// Hidden with no icon anywhere, the window could never be brought back.
TEST_F(GameWindowTest, WhereNothingShowsTheIconToTrayMinimisesToTheTaskbarInstead) {
  bool minimised = false, visible = false, entry = false, iconShown = true;
  // Switched off before the program runs, so there is no place for an icon by the time the button
  // is pressed.
  desk::SetNotificationArea(false);
  Then([&] { OpenGame(); });
  Then([&] { PressButton(IDC_GAME_TOTRAY); });
  Then([&] {
    minimised = IsIconic(GameWindow()) != FALSE;
    // A minimised window still counts as visible; one hidden in the tray does not. This tells the
    // two outcomes apart.
    visible = IsWindowVisible(GameWindow()) != FALSE;
    entry = desk::HasTaskbarEntry(GameWindow());
    // The area is switched on again before asking, so that the answer depends on whether an icon
    // was added and not on the area being absent.
    desk::SetNotificationArea(true);
    iconShown = desk::ShowsNotifyIcon(GameWindow(), 128);
    desk::RestoreFromTaskbar(GameWindow());
  });
  Then([&] {
    EXPECT_TRUE(IsWindowVisible(GameWindow()) && !IsIconic(GameWindow()));
    EndProgram();
  });
  RunLauncher();
  EXPECT_TRUE(minimised);
  EXPECT_TRUE(visible);
  EXPECT_TRUE(entry);
  EXPECT_FALSE(iconShown) << "no icon was added anywhere";
}

// The shell restarted with an empty notification area: the icon comes back;
// where nothing shows icons any more, the window does, minimised.
TEST_F(GameWindowTest, WhenTheTaskbarComesBackTheIconIsAddedAgainOrTheWindowReturnsMinimised) {
  struct Case {
    const char* name;
    bool trayAfter;
    bool iconBack;
    bool windowBack;
  };
  const Case cases[] = {
      {"a tray again", true, true, false},
      {"no tray any more", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool iconBack = false, windowBack = false, minimised = false;
    // Set for each case, so that no run depends on how the one before left the desk.
    desk::SetNotificationArea(true);
    Then([&] { OpenGame(); });
    Then([&] { PressButton(IDC_GAME_TOTRAY); });
    Then([&] {
      // Takes the icon away behind the program's back, as a shell restart does: the program still
      // believes it is shown.
      desk::ForgetNotifyIcon(GameWindow(), 128);
      desk::SetNotificationArea(c.trayAfter);
      // Sent, not posted: the window has finished handling it when the call returns, so the
      // results can be read in this same step. Registering the name again gives the same message
      // number the shell's own broadcast uses.
      SendMessageA(GameWindow(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
      iconBack = desk::ShowsNotifyIcon(GameWindow(), 128);
      windowBack = IsWindowVisible(GameWindow()) && desk::HasTaskbarEntry(GameWindow());
      minimised = IsIconic(GameWindow()) != FALSE;
      EndProgram();
    });
    RunLauncher();
    EXPECT_EQ(iconBack, c.iconBack);
    EXPECT_EQ(windowBack, c.windowBack);
    EXPECT_TRUE(minimised) << "hidden in the tray or back on the taskbar, it stays minimised";
  }
}

TEST_F(GameWindowTest, TheTrayMenuExitAnsweredNoStaysAndYesRemovesTheIconFirstAndGoesBack) {
  struct Case {
    int answer;
    bool backToLogin;
  };
  for (const Case c : {Case{IDNO, false}, Case{IDYES, true}}) {
    SCOPED_TRACE(c.answer);
    bool launcherShown = false, iconThere = false;
    HWND game = nullptr;
    // The record of menus carries over from one case to the next, so the run is checked for one
    // more and not for a total of one.
    const std::size_t menusBefore = desk::Menus().size();
    Then([&] { OpenGame(); });
    Then([&] { PressButton(IDC_GAME_TOTRAY); });
    // Where the menu fits below the pointer: the desktop moves one that does not.
    Then([&] { desk::MoveTo({1500, 700}); });
    Then([&] {
      game = GameWindow();
      // Both answers are set before the message goes out: choosing Exit in the menu leads straight
      // to the question.
      desk::AnswerNextMenu(ID_TRAY_EXIT);
      desk::AnswerNextMessageBox(c.answer);
      PostMessageA(game, WM_TRAY_NOTIFY, 128, WM_RBUTTONDOWN);
    });
    Then([&] {
      launcherShown = IsWindowVisible(LauncherWindow());
      // Asked with the saved handle, because after Yes GameWindow() no longer leads to the window
      // that owned the icon.
      iconThere = desk::ShowsNotifyIcon(game, 128);
      if (!c.backToLogin) {
        EXPECT_FALSE(IsWindowVisible(GameWindow())) << "still in the notification area";
        PostMessageA(GameWindow(), WM_TRAY_NOTIFY, 128, WM_LBUTTONDOWN);
      }
    });
    Then([&] { EndProgram(); });
    RunLauncher();
    ASSERT_EQ(desk::Menus().size(), menusBefore + 1);
    const auto& menu = desk::Menus().back();
    EXPECT_EQ(menu.items, (std::vector<std::string>{"还原", "", "退出"}));
    // The empty text with id 0 is the separator between the two commands.
    EXPECT_EQ(menu.ids, (std::vector<UINT>{ID_TRAY_RESTORE, 0, ID_TRAY_EXIT}));
    EXPECT_EQ(menu.at, (POINT{1500, 700}));
    EXPECT_EQ(launcherShown, c.backToLogin);
    EXPECT_EQ(iconThere, !c.backToLogin);
#ifndef _WIN32  // the shell keeps no record of what it was asked, in order
    if (c.backToLogin) {
      const auto& log = Host().NotifyIconLog();
      ASSERT_GE(log.size(), 2u);
      // Removal as the very last entry shows that nothing put the icon back afterwards.
      EXPECT_EQ(log[log.size() - 1], "delete 128");
    }
#endif
  }
}

TEST_F(GameWindowTest, ACloseRequestWhileInTheTrayAnsweredYesTakesTheIconAwayToo) {
  struct Case {
    int answer;
    bool backToLogin;
  };
  for (const Case c : {Case{IDNO, false}, Case{IDYES, true}}) {
    SCOPED_TRACE(c.answer);
    bool launcherShown = false, iconThere = false, gameHidden = false;
    HWND game = nullptr;
    Then([&] { OpenGame(); });
    Then([&] { PressButton(IDC_GAME_TOTRAY); });
    Then([&] {
      // The desktop asks the hidden window to close (a taskbar or pager
      // that still lists it, another program).
      game = GameWindow();
      desk::AnswerNextMessageBox(c.answer);
      PostMessageA(game, WM_CLOSE, 0, 0);
    });
    Then([&] {
      launcherShown = IsWindowVisible(LauncherWindow());
      iconThere = desk::ShowsNotifyIcon(game, 128);
      gameHidden = GameWindow() && !IsWindowVisible(GameWindow());
      // After No the window is still hidden; a left press on the icon brings it back before the
      // program ends.
      if (!c.backToLogin) PostMessageA(GameWindow(), WM_TRAY_NOTIFY, 128, WM_LBUTTONDOWN);
    });
    Then([&] { EndProgram(); });
    RunLauncher();
    EXPECT_EQ(launcherShown, c.backToLogin);
    ASSERT_FALSE(desk::MessageBoxes().empty());
    EXPECT_EQ(desk::MessageBoxes().back().text, "正在游戏中，确认退出？");
    if (c.backToLogin) {
      EXPECT_FALSE(iconThere) << "no icon left for a window that is gone";
    } else {
      EXPECT_TRUE(iconThere) << "No: still in the notification area";
      EXPECT_TRUE(gameHidden);
    }
  }
}

TEST_F(GameWindowTest, TheToolsMenuOpensUnderTheButtonAndReloadsThePageShownNow) {
  RECT tools{};
  std::vector<std::string> calls;
  Then([&] { OpenGame(); });
  Then([&] {
    // Moves the game to another page than the one it was opened with, so there is a page shown now
    // that differs from the start address.
    browser::scripted::EngineOf(Game()->m_pGameView)->ClickLink("http://127.0.0.1:8765/game?server_id=1&room=2");
  });
  Then([&] {
    tools = WindowRect(GetDlgItem(GameWindow(), IDC_GAME_TOOLS));
    // Cleared after that navigation, so the calls read later stem from the menu command.
    browser::scripted::EngineOf(Game()->m_pGameView)->ClearLog();
    desk::AnswerNextMenu(ID_GAME_REFRESH);
    PressButton(IDC_GAME_TOOLS);
  });
  // Does nothing itself, but gives the program one more turn to carry out the command before its
  // effects are read.
  Then([&] {});
  Then([&] {
    calls = browser::scripted::EngineOf(Game()->m_pGameView)->Calls();
    EndProgram();
  });
  RunLauncher();
  ASSERT_EQ(desk::Menus().size(), 1u);
  const auto& menu = desk::Menus()[0];
  EXPECT_EQ(menu.at, (POINT{tools.left, tools.bottom}));
#ifndef _WIN32  // what the platform's menu is handed beside its place is not shown
  EXPECT_TRUE(Host().Menus()[0].hadRect);
#endif
  EXPECT_EQ(menu.items, (std::vector<std::string>{"刷新", "", "清理缓存"}));
  EXPECT_EQ(menu.ids, (std::vector<UINT>{ID_GAME_REFRESH, 0, ID_GAME_CLEAR_CACHE}));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Refresh"), calls.end());
}

// The cache as the platform keeps it: the tools menu's 清理缓存 empties it,
// keeps the cookies and says so.
TEST_F(GameWindowTest, ClearingTheCacheFromTheToolsMenuEmptiesItKeepsCookiesAndSaysSo) {
  desk::PutInUrlCache("http://127.0.0.1:8765/game/art.png");
  desk::PutInUrlCache("http://127.0.0.1:8765/game/code.js");
  desk::SetCookie("http://127.0.0.1:8765/", "player=7");
  std::vector<std::string> before, after;
  Then([&] { OpenGame(); });
  Then([&] {
    // Proves that there was something to delete; without it an empty cache at the end would say
    // little. The check below counts one address, since opening the game may add entries of its
    // own.
    before = desk::UrlCacheContent();
    desk::AnswerNextMenu(ID_GAME_CLEAR_CACHE);
    PressButton(IDC_GAME_TOOLS);
  });
  Then([&] {});
  Then([&] {
    after = desk::UrlCacheContent();
    EndProgram();
  });
  RunLauncher();
  EXPECT_EQ(std::count(before.begin(), before.end(), "http://127.0.0.1:8765/game/art.png"), 1);
  EXPECT_TRUE(after.empty()) << after.size() << " left";
  EXPECT_EQ(desk::CookiesFor("http://127.0.0.1:8765/"), "player=7");
  ASSERT_EQ(desk::MessageBoxes().size(), 1u);
  EXPECT_EQ(desk::MessageBoxes()[0].text, "缓存清理完毕！");
  EXPECT_EQ(desk::MessageBoxes()[0].caption, "提示");
  EXPECT_EQ(desk::MessageBoxes()[0].buttons, static_cast<UINT>(MB_OK));
}

#ifndef _WIN32  // the platform's URL cache cannot be made to fail a find
TEST_F(GameWindowTest, ClearingTheCacheReportsEvenWhenItStoppedOnAnError) {
  struct Failing : inet::UrlCacheStore {
    std::vector<inet::CacheEntry> Entries() override { return {{"http://x/a"}, {"http://x/b"}}; }
    bool Delete(const std::string&) override { return true; }
  } store;
  // The program uses this local object until the default store is put back, so store has to
  // outlive the run.
  inet::InstallUrlCacheStore(&store);
  Then([&] { OpenGame(); });
  Then([&] {
    // With two entries, the first find succeeds and the second fails, so the error comes in the
    // middle of the clearing.
    fault::FailNthCall(fault::Point::UrlCacheFind, 2);
    desk::AnswerNextMenu(ID_GAME_CLEAR_CACHE);
    PressButton(IDC_GAME_TOOLS);
  });
  Then([&] {});
  Then([&] { EndProgram(); });
  RunLauncher();
  // Put back before the ASSERT, which may leave the test early: the installed pointer must not
  // outlast store.
  test_support::InstallDefaultUrlCacheStore();
  ASSERT_EQ(desk::MessageBoxes().size(), 1u);
  EXPECT_EQ(desk::MessageBoxes()[0].text, "缓存清理完毕！");
  EXPECT_EQ(desk::MessageBoxes()[0].buttons, static_cast<UINT>(MB_OK));
}
#endif
