// The launcher window from start to end: keyboard, focus, closing, dragging,
// minimising, its title, icon, named event and painted artwork.
#include <cstring>

#include "platform/gdi/surface_dc.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "platform/user/window.h"
#include "system_fixture.h"

TEST_F(LauncherTest, EnterAndEscapeNeverCloseItButSpaceOnTheFocusedCloseButtonDoes) {
  HWND launcher = nullptr;
  Then([&] {
    launcher = LauncherWindow();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(GetFocus(), GetDlgItem(launcher, 1011));
    host_.Key(VK_RETURN);
    host_.Key(VK_ESCAPE);
  });
  Then([&] {
    EXPECT_TRUE(IsWindowVisible(launcher));
    EXPECT_EQ(GetFocus(), GetDlgItem(launcher, 1011));
    host_.Key(VK_RETURN);
  });
  Then([&] {
    EXPECT_TRUE(IsWindowVisible(launcher));
    host_.Key(VK_SPACE);
  });
  RunLauncher();
  EXPECT_FALSE(IsWindow(launcher)) << "the launcher's modal loop ends with the close button";
  EXPECT_TRUE(host_.ScriptDone()) << "Space must end the program before the script runs out";
}

TEST_F(LauncherTest, AltF4EndsTheDialogAndTheProgram) {
  HWND launcher = nullptr;
  Then([&] {
    launcher = LauncherWindow();
    host_.AltF4();
  });
  Then([&] { ADD_FAILURE() << "still running after Alt+F4"; });
  RunLauncher();
  EXPECT_FALSE(IsWindow(launcher));
}

TEST_F(LauncherTest, TheDesktopsCloseRequestEndsItToo) {
  HWND launcher = nullptr;
  Then([&] {
    launcher = LauncherWindow();
    host_.RequestClose(launcher);
  });
  Then([&] { ADD_FAILURE() << "still running after the close request"; });
  RunLauncher();
  EXPECT_FALSE(IsWindow(launcher));
}

TEST_F(LauncherTest, APressOnTheArtworkAndAMoveDragsTheWindowByThePointersTravel) {
  RECT before{}, after{};
  POINT start{};
  BOOL fullDrag = FALSE;
  SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
  Then([&] {
    GetWindowRect(LauncherWindow(), &before);
    start = OnArtwork();
    host_.MoveTo(start);
    host_.Press(start);
  });
  Then([&] { host_.MoveTo({start.x + 25, start.y + 10}); });
  Then([&] { host_.MoveTo({start.x + 40, start.y + 25}); });
  Then([&] { host_.Release({start.x + 40, start.y + 25}); });
  Then([&] {
    GetWindowRect(LauncherWindow(), &after);
    SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    host_.AltF4();
  });
  RunLauncher();
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 25);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_TRUE(fullDrag) << "dragging turns on showing window contents for the whole desktop";
}

TEST_F(LauncherTest, AMoveWithoutTheButtonHeldMovesNothing) {
  RECT before{}, after{};
  Then([&] {
    GetWindowRect(LauncherWindow(), &before);
    host_.MoveTo(OnArtwork());
  });
  Then([&] { host_.MoveTo(OnArtwork(360, 560)); });
  Then([&] {
    GetWindowRect(LauncherWindow(), &after);
    host_.AltF4();
  });
  RunLauncher();
  EXPECT_EQ(before, after);
}

TEST_F(LauncherTest, MinimiseAndRestoreFromTheTaskbarKeepTheArtwork) {
  HWND launcher = nullptr;
  gdi::Surface before, after;
  Then([&] {
    launcher = LauncherWindow();
    before = host_.Capture(launcher);
    RECT r;
    GetWindowRect(launcher, &r);
    host_.Click({r.left + 1108 + 15, r.top + 254 + 14});  // the minimise button
  });
  Then([&] {
    EXPECT_TRUE(IsIconic(launcher));
    ASSERT_NE(host_.Record(launcher), nullptr);
    EXPECT_EQ(host_.Record(launcher)->state.show, host::ShowState::Minimized);
    host_.RequestShowState(launcher, host::ShowState::Normal);
  });
  Then([&] {
    EXPECT_FALSE(IsIconic(launcher));
    EXPECT_EQ(host_.Record(launcher)->state.show, host::ShowState::Normal);
    after = host_.Capture(launcher);
    host_.AltF4();
  });
  RunLauncher();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.width(), after.width());
  int differing = 0;
  for (int y = 0; y < 869; y += 7)
    for (int x = 0; x < 1223; x += 7)
      if (before.Pixel(x, y) != after.Pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(LauncherTest, TheWindowCarriesTheTitleTheIconAndATaskbarEntry) {
  Then([&] {
    HWND launcher = LauncherWindow();
    const auto* record = host_.Record(launcher);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->title, "VelnariQuorleth");
    EXPECT_NE(record->iconBig, nullptr);
    EXPECT_EQ(record->iconBig, record->iconSmall);
    EXPECT_TRUE(record->state.taskbarEntry);
    char text[64];
    GetWindowTextA(launcher, text, sizeof text);
    EXPECT_STREQ(text, "VelnariQuorleth");
    EXPECT_EQ(SendMessageA(launcher, WM_QUERYDRAGICON, 0, 0), SendMessageA(launcher, WM_GETICON, ICON_BIG, 0));
    host_.AltF4();
  });
  RunLauncher();
}

TEST_F(LauncherTest, TheNamedEventExistsWhileRunningAndASecondCopyOpensIt) {
  Then([&] {
    HANDLE opened = OpenEventA(SYNCHRONIZE, FALSE, "VelnariQuorleth");
    EXPECT_NE(opened, nullptr);
    if (opened) CloseHandle(opened);
    HANDLE second = CreateEventA(nullptr, FALSE, FALSE, "VelnariQuorleth");
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    if (second) CloseHandle(second);
    host_.AltF4();
  });
  RunLauncher();
}

TEST_F(LauncherTest, WithoutAFolderOfItsOwnForTheEventItStillStarts) {
  // The event's folder was made by someone else, open to all: not used.
  std::string runtime = (home_ / "runtime").string();
  std::string objects = runtime + "/velnariquorleth-objects-" + std::to_string(getuid());
  std::filesystem::create_directories(objects);
  std::filesystem::permissions(objects, std::filesystem::perms::all);
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  std::string savedValue = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  bool shown = false;
  Then([&] {
    shown = IsWindowVisible(LauncherWindow()) != FALSE;
    EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, "VelnariQuorleth"), nullptr);
    host_.AltF4();
  });
  RunLauncher();
  if (saved) setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(shown);
  EXPECT_FALSE(std::filesystem::exists(objects + "/event-VelnariQuorleth"));
}

TEST_F(LauncherTest, ThePaintedLauncherShowsBitmap129) {
  gdi::Surface seen;
  Then([&] {
    seen = host_.Capture(LauncherWindow());
    host_.AltF4();
  });
  RunLauncher();
  ASSERT_FALSE(seen.empty());

  HBITMAP art = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(129));
  ASSERT_NE(art, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, art);
  HBITMAP mask = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(184));
  const gdi::Surface* maskPixels = gdi::BitmapPixels(mask);
  ASSERT_NE(maskPixels, nullptr);
  int compared = 0;
  for (int y = 1; y < 869; y += 13) {
    for (int x = 0; x < 1223; x += 11) {
      bool onButton = x >= 1100 && y >= 250 && y < 300;
      if (onButton || (maskPixels->Pixel(x, y) & 0xFFFFFF) == 0) continue;
      COLORREF c = GetPixel(dc, x, y);
      std::uint32_t expected = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      ASSERT_EQ(seen.Pixel(x, y) & 0xFFFFFF, expected) << "at " << x << "," << y;
      ++compared;
    }
  }
  EXPECT_GT(compared, 3000);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(art);
  DeleteObject(mask);
}

TEST_F(LauncherTest, OutsideTheMaskTheWindowIsCutAwayAndAPressThereMissesIt) {
  HWND launcher = nullptr;
  HWND hit = nullptr, onArt = nullptr;
  Then([&] {
    launcher = LauncherWindow();
    RECT r;
    GetWindowRect(launcher, &r);
    hit = WindowFromPoint({r.left + 5, r.top});  // the top row holds no window pixel
    onArt = WindowFromPoint(OnArtwork());
    gdi::Surface seen = host_.Capture(launcher);
    for (int x = 0; x < 1223; x += 50) EXPECT_EQ(seen.Pixel(x, 0) >> 24, 0u) << "x " << x;
    host_.AltF4();
  });
  RunLauncher();
  EXPECT_EQ(hit, nullptr);
  EXPECT_EQ(onArt, launcher);
}

TEST_F(LauncherTest, TheCaptionButtonsHaveTheirFinalSizes) {
  RECT minimize{}, close{};
  Then([&] {
    HWND launcher = LauncherWindow();
    GetWindowRect(GetDlgItem(launcher, 1010), &minimize);
    GetWindowRect(GetDlgItem(launcher, 1011), &close);
    RECT w;
    GetWindowRect(launcher, &w);
    OffsetRect(&minimize, -w.left, -w.top);
    OffsetRect(&close, -w.left, -w.top);
    host_.AltF4();
  });
  RunLauncher();
  EXPECT_EQ(minimize, (RECT{1108, 254, 1108 + 31, 254 + 29}));
  EXPECT_EQ(close, (RECT{1143, 256, 1143 + 44, 256 + 41}));
}
