// The launcher window from start to end: keyboard, focus, closing, dragging,
// minimising, its title, icon, named event and painted artwork.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "system_fixture.h"

namespace {

// A pixel of a bitmap as the screen would show it, 0x00RRGGBB.
std::uint32_t PixelOf(HDC dc, int x, int y) {
  // A COLORREF keeps red in its lowest byte, so red and blue change places: 0x00332211 becomes
  // 0x00112233.
  COLORREF c = GetPixel(dc, x, y);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

// The steps given to Then run in order inside RunLauncher, so what they store by reference can be
// checked once it returns. Each key's effect is looked at one step later.
TEST_F(LauncherTest, EnterAndEscapeNeverCloseItButSpaceOnTheFocusedCloseButtonDoes) {
  HWND launcher = nullptr;
  Then([&] {
    launcher = LauncherWindow();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(GetFocus(), GetDlgItem(launcher, 1011));
    desk::Key(VK_RETURN);
    desk::Key(VK_ESCAPE);
  });
  Then([&] {
    EXPECT_TRUE(IsWindowVisible(launcher));
    EXPECT_EQ(GetFocus(), GetDlgItem(launcher, 1011));
    desk::Key(VK_RETURN);
  });
  Then([&] {
    EXPECT_TRUE(IsWindowVisible(launcher));
    desk::Key(VK_SPACE);
  });
  bool ranOut = false;
  // This step is reached only if Space left the launcher running, so the flag staying false shows
  // that the key ended it.
  Then([&] { ranOut = true; });
  RunLauncher();
  EXPECT_FALSE(IsWindow(launcher)) << "the launcher's modal loop ends with the close button";
  EXPECT_FALSE(ranOut) << "Space must end the program before the script runs out";
}

TEST_F(LauncherTest, AltF4EndsTheDialogAndTheProgram) {
  HWND launcher = nullptr;
  Then([&] {
    launcher = LauncherWindow();
    desk::AltF4();
  });
  // A step queued after the closing one turns a launcher that survives Alt+F4 into a failure.
  Then([&] { ADD_FAILURE() << "still running after Alt+F4"; });
  RunLauncher();
  EXPECT_FALSE(IsWindow(launcher));
}

TEST_F(LauncherTest, TheDesktopsCloseRequestEndsItToo) {
  HWND launcher = nullptr;
  Then([&] {
    launcher = LauncherWindow();
    desk::RequestClose(launcher);
  });
  Then([&] { ADD_FAILURE() << "still running after the close request"; });
  RunLauncher();
  EXPECT_FALSE(IsWindow(launcher));
}

// Under Wine the window manager carries the move out, following the X pointer,
// which input through the platform's queue never presses: windows_launcher
// drags the launcher there with the X server's own input.
#ifndef _WIN32
TEST_F(LauncherTest, APressOnTheArtworkAndAMoveDragsTheWindowByThePointersTravel) {
  RECT before{}, after{};
  POINT start{};
  BOOL fullDrag = FALSE;
  // Switched off first, so that finding it on at the end can only come from the drag.
  SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, 0);
  Then([&] {
    GetWindowRect(LauncherWindow(), &before);
    start = OnArtwork();
    desk::MoveTo(start);
    desk::Press(start);
  });
  Then([&] { desk::MoveTo({start.x + 25, start.y + 10}); });
  // Both moves are given from the press point, so the window must end 40,25 away; adding up the
  // two offsets would give 65,35.
  Then([&] { desk::MoveTo({start.x + 40, start.y + 25}); });
  Then([&] { desk::Release({start.x + 40, start.y + 25}); });
  Then([&] {
    GetWindowRect(LauncherWindow(), &after);
    // Read while the launcher still runs, before Alt+F4 ends the script.
    SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    desk::AltF4();
  });
  RunLauncher();
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 25);
  // An equal width shows that the window was moved and not resized.
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_TRUE(fullDrag) << "dragging turns on showing window contents for the whole desktop";
}
#endif

// The same kind of pointer travel as in the drag test, but with no Press before it; comparing
// whole rectangles catches a change of place or of size.
TEST_F(LauncherTest, AMoveWithoutTheButtonHeldMovesNothing) {
  RECT before{}, after{};
  Then([&] {
    GetWindowRect(LauncherWindow(), &before);
    desk::MoveTo(OnArtwork());
  });
  Then([&] { desk::MoveTo(OnArtwork(360, 560)); });
  Then([&] {
    GetWindowRect(LauncherWindow(), &after);
    desk::AltF4();
  });
  RunLauncher();
  EXPECT_EQ(before, after);
}

TEST_F(LauncherTest, MinimiseAndRestoreFromTheTaskbarKeepTheArtwork) {
  HWND launcher = nullptr;
  desk::Image before, after;
  Then([&] {
    launcher = LauncherWindow();
    before = desk::Capture(launcher);
    RECT r;
    GetWindowRect(launcher, &r);
    // Clicks take screen coordinates: the window's corner, plus the button's place at 1108,254,
    // plus 15,14 to reach the middle of its 31 by 29 pixels.
    desk::Click({r.left + 1108 + 15, r.top + 254 + 14});  // the minimise button
  });
  Then([&] {
    EXPECT_TRUE(IsIconic(launcher));
    EXPECT_TRUE(desk::ShownMinimized(launcher));
    desk::RestoreFromTaskbar(launcher);
  });
  Then([&] {
    EXPECT_FALSE(IsIconic(launcher));
    EXPECT_FALSE(desk::ShownMinimized(launcher));
    after = desk::Capture(launcher);
    desk::AltF4();
  });
  RunLauncher();
  // The image must cover the sampled area before the loop reads it: x runs to 1218 and y to 868.
  ASSERT_GE(before.width, 1223);
  ASSERT_GE(before.height, 869);
  ASSERT_EQ(before.width, after.width);
  // Every seventh pixel each way gives 175 by 125 samples; counting the differences reports one
  // total instead of a failure for each pixel.
  int differing = 0;
  for (int y = 0; y < 869; y += 7)
    for (int x = 0; x < 1223; x += 7)
      if (before.Pixel(x, y) != after.Pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(LauncherTest, TheWindowCarriesTheTitleTheIconAndATaskbarEntry) {
  Then([&] {
    HWND launcher = LauncherWindow();
    EXPECT_EQ(desk::TitleShown(launcher), "VelnariQuorleth");
    desk::WindowIcons icons = desk::IconsShown(launcher);
    EXPECT_NE(icons.big, nullptr);
    // One icon serves both sizes, and the drag icon asked for below must be the big one too.
    EXPECT_EQ(icons.big, icons.small);
    EXPECT_TRUE(desk::HasTaskbarEntry(launcher));
    char text[64];
    GetWindowTextA(launcher, text, sizeof text);
    EXPECT_STREQ(text, "VelnariQuorleth");
    EXPECT_EQ(SendMessageA(launcher, WM_QUERYDRAGICON, 0, 0), SendMessageA(launcher, WM_GETICON, ICON_BIG, 0));
    desk::AltF4();
  });
  RunLauncher();
}

TEST_F(LauncherTest, TheNamedEventExistsWhileRunningAndASecondCopyOpensIt) {
  Then([&] {
    HANDLE opened = OpenEventA(SYNCHRONIZE, FALSE, "VelnariQuorleth");
    EXPECT_NE(opened, nullptr);
    // A named event lasts as long as some handle to it is open, so the test gives its own back and
    // does not keep the name alive.
    if (opened) CloseHandle(opened);
    HANDLE second = CreateEventA(nullptr, FALSE, FALSE, "VelnariQuorleth");
    EXPECT_NE(second, nullptr);
    // CreateEventA also succeeds when the name is taken and returns a handle to the existing
    // event; only the last error tells the two cases apart.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    if (second) CloseHandle(second);
    desk::AltF4();
  });
  RunLauncher();
}

#ifndef _WIN32  // our layer's named objects live in XDG_RUNTIME_DIR; Windows has its own namespace
TEST_F(LauncherTest, WithoutAFolderOfItsOwnForTheEventItStillStarts) {
  // The event's folder was made by someone else, open to all: not used.
  std::string runtime = (home_.path() / "runtime").string();
  std::string objects = runtime + "/velnariquorleth-objects-" + std::to_string(getuid());
  std::filesystem::create_directories(objects);
  std::filesystem::permissions(objects, std::filesystem::perms::all);
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the pointer getenv returned; after that, the pointer only
  // tells whether the variable was set.
  std::string savedValue = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  bool shown = false;
  Then([&] {
    shown = IsWindowVisible(LauncherWindow()) != FALSE;
    // The launcher shows its window, yet no event can be opened by this name: it runs without one.
    EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, "VelnariQuorleth"), nullptr);
    desk::AltF4();
  });
  RunLauncher();
  // An unset variable is unset again rather than left empty, so later tests find the environment
  // as it was.
  if (saved) setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(shown);
  EXPECT_FALSE(std::filesystem::exists(objects + "/event-VelnariQuorleth"));
}
#endif

// Compares the captured window with the bitmap resource itself, pixel by pixel, wherever the mask
// resource leaves the window standing and no button covers the artwork.
TEST_F(LauncherTest, ThePaintedLauncherShowsBitmap129) {
  desk::Image seen;
  Then([&] {
    seen = desk::Capture(LauncherWindow());
    desk::AltF4();
  });
  RunLauncher();
  ASSERT_GE(seen.width, 1223);
  ASSERT_GE(seen.height, 869);

  HBITMAP art = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(129));
  ASSERT_NE(art, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, art);
  HBITMAP mask = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(184));
  ASSERT_NE(mask, nullptr);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  int compared = 0;
  // Starts at row 1, because the top row holds no window pixel. The steps of 13 and 11 give 67
  // rows of 112 points, 7504 in all.
  for (int y = 1; y < 869; y += 13) {
    for (int x = 0; x < 1223; x += 11) {
      // This box takes in both caption buttons, which reach from 1108,254 to 1187,297 and paint
      // over the artwork.
      bool onButton = x >= 1100 && y >= 250 && y < 300;
      if (onButton || PixelOf(maskDc, x, y) == 0) continue;
      ASSERT_TRUE(seen.Shown(x, y)) << "at " << x << "," << y;
      ASSERT_EQ(seen.Pixel(x, y), PixelOf(dc, x, y)) << "at " << x << "," << y;
      ++compared;
    }
  }
  // Guards against a mask that skips nearly everything, which would let the loop pass without
  // comparing much.
  EXPECT_GT(compared, 3000);
  // A bitmap cannot be deleted while it is selected into a device context, so the old objects go
  // back before the contexts and bitmaps are deleted.
  SelectObject(maskDc, oldMask);
  DeleteDC(maskDc);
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
    // A point on the artwork is the counterpart: it must hit the launcher, so the miss above is
    // due to the cut and not to a hidden window.
    onArt = WindowFromPoint(OnArtwork());
    desk::Image seen = desk::Capture(launcher);
    for (int x = 0; x < 1223; x += 50) EXPECT_FALSE(seen.Shown(x, 0)) << "x " << x;
    // Shows that Shown can also answer true for this capture; otherwise an empty image would pass
    // the loop above.
    EXPECT_TRUE(seen.Shown(300, 520));
    desk::AltF4();
  });
  RunLauncher();
  EXPECT_NE(hit, launcher) << "what is behind it";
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
    // Turns screen coordinates into ones relative to the window, so the result does not depend on
    // where it opened: with the window at 100,50, a left edge of 1208 becomes 1108.
    OffsetRect(&minimize, -w.left, -w.top);
    OffsetRect(&close, -w.left, -w.top);
    desk::AltF4();
  });
  RunLauncher();
  // The right and bottom edges are one past the last pixel, hence position plus size: 1139,283
  // here and 1187,297 for the close button.
  EXPECT_EQ(minimize, (RECT{1108, 254, 1108 + 31, 254 + 29}));
  EXPECT_EQ(close, (RECT{1143, 256, 1143 + 44, 256 + 41}));
}
