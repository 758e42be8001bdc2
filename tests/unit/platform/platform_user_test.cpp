// The window layer on its own: frames, painting order, input routing, the
// dialog manager's keys, and the named event's lifetime.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/window.h"
#include "support/fault_arming.h"
#include "support/test_desktop.h"

namespace {

// The log is shared by the tests and the window procedure, which is a plain function with no
// fixture to reach; the fixture empties it before each test.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  user::Window* w = user::Find(hwnd);
  std::string name = w ? w->text : "";
  switch (message) {
    // WM_PAINT goes on to the default procedure, which validates the window. Without that the
    // message would be made again and again, and PumpUntilIdle would not end. The erase arrives
    // inside that default handling, so the log reads "paint top" and then "erase top".
    case WM_PAINT: Log().push_back("paint " + name); break;
    case WM_ERASEBKGND: Log().push_back("erase " + name); return 1;
    case WM_LBUTTONDOWN: Log().push_back("down " + name); return 0;
    case WM_LBUTTONDBLCLK: Log().push_back("dblclk " + name); return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void PumpUntilIdle() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Each test runs on a headless host of its own, whose clock and input it drives by hand.
class LayerTest : public ::testing::Test {
 protected:
  LayerTest() {
    host::InstallHost(&host_);
    Log().clear();
    WNDCLASSA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "LayerTestWindow";
    RegisterClassA(&wc);
  }
  // The windows go while host_ is still installed, and the default host takes over before the
  // member host_ is destroyed. IsWindow skips a window that went with its parent and the null
  // handle of a failed creation.
  ~LayerTest() override {
    for (HWND h : created_)
      if (IsWindow(h)) DestroyWindow(h);
    test_support::InstallDefaultHost();
  }
  // Takes the edges of the rectangle and passes on width and height: {100, 100, 500, 400} becomes
  // 400 by 300 at (100, 100). A child's id travels in the menu argument, as CreateWindowExA
  // expects.
  HWND Make(const char* name, DWORD style, RECT r, HWND parent = nullptr, UINT id = 0) {
    HWND h = CreateWindowExA(0, "LayerTestWindow", name, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    created_.push_back(h);
    return h;
  }
  host::HeadlessHost host_;
  std::vector<HWND> created_;
};

}  // namespace

TEST_F(LayerTest, ACaptionedWindowKeepsItsFrameUntilTheFrameIsRecalculated) {
  HWND w = Make("top", WS_OVERLAPPED, {100, 100, 500, 400});
  RECT client;
  GetClientRect(w, &client);
  // 400 less 3 on either side is 394; 300 less the caption's 23 and 3 at top and bottom is 271.
  EXPECT_EQ(client, (RECT{0, 0, 400 - 6, 300 - 29})) << "caption 23 and a 3-pixel frame";
  SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) & ~static_cast<LONG>(WS_CAPTION));
  GetClientRect(w, &client);
  EXPECT_EQ(client, (RECT{0, 0, 394, 271})) << "a style write alone changes no frame";
  SetWindowPos(w, nullptr, 0, 0, 410, 300, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(w, &client);
  EXPECT_EQ(client, (RECT{0, 0, 410, 300})) << "a size change recalculates it";
}

TEST_F(LayerTest, AWindowWhoseSurfaceCannotBeHadIsNotMadeOrResized) {
  // Arms the next pixel allocation to fail; the call with 0 disarms it again, so that later
  // windows get their surfaces.
  fault::FailNthCall(fault::Point::PixelAllocation, 1);
  HWND none = Make("top", WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  fault::FailNthCall(fault::Point::PixelAllocation, 0);
  EXPECT_EQ(none, nullptr);

  HWND top = Make("top", WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  ASSERT_NE(top, nullptr);
  fault::FailNthCall(fault::Point::PixelAllocation, 1);
  EXPECT_FALSE(SetWindowPos(top, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER));
  fault::FailNthCall(fault::Point::PixelAllocation, 0);
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (RECT{0, 0, 200, 100}));
  EXPECT_TRUE(SetWindowPos(top, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER));
  GetWindowRect(top, &r);
  EXPECT_EQ(r, (RECT{0, 0, 300, 150}));
}

TEST_F(LayerTest, ParentsPaintBeforeChildrenAndEraseOnlyWhenAsked) {
  HWND top = Make("top", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  Make("child", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, top, 5);
  PumpUntilIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"paint top", "erase top", "paint child", "erase child"}));
  Log().clear();
  InvalidateRect(top, nullptr, FALSE);
  PumpUntilIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"paint top", "paint child"}))
      << "a parent without WS_CLIPCHILDREN paints over its children, so they paint again";
}

// A window that grows keeps its pixels and paints only what it did not show
// before, unless its class redraws on a new width (CS_HREDRAW) or height
// (CS_VREDRAW), as the platform does.
TEST_F(LayerTest, AGrownWindowPaintsOnlyItsNewPartUnlessItsClassRedraws) {
  struct Case {
    UINT classStyle;
    SIZE to;
    RECT painted;
  } cases[] = {
      {CS_DBLCLKS, {300, 200}, {200, 0, 300, 200}},
      {CS_DBLCLKS, {200, 250}, {0, 200, 200, 250}},
      {CS_HREDRAW, {300, 200}, {0, 0, 300, 200}},
      {CS_HREDRAW, {200, 250}, {0, 200, 200, 250}},
      {CS_VREDRAW, {200, 250}, {0, 0, 200, 250}},
      {CS_DBLCLKS, {150, 200}, {0, 0, 0, 0}},
  };
  // Each case needs a class name of its own, since a name already registered would keep the style
  // of the earlier case.
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "Grows" + std::to_string(n++);
    WNDCLASSA wc{};
    wc.style = c.classStyle;
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = name.c_str();
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, name.c_str(), "grows", WS_POPUP | WS_VISIBLE, 10, 10, 200, 200, nullptr, nullptr,
                             nullptr, nullptr);
    created_.push_back(h);
    // The first painting is done with before the resize, so the update rectangle read below comes
    // from the resize alone.
    PumpUntilIdle();
    // Without SWP_NOMOVE the window moves to (0, 0) as well; update rectangles are in client
    // coordinates, so the expected values do not shift. From 200 to 300 wide, the new part is
    // {200, 0, 300, 200}.
    SetWindowPos(h, nullptr, 0, 0, c.to.cx, c.to.cy, SWP_NOZORDER);
    RECT update{};
    GetUpdateRect(h, &update, FALSE);
    EXPECT_EQ(update, c.painted) << name;
  }
}

TEST_F(LayerTest, TwoQuickPressesOnAWindowWithDoubleClicksGiveADoubleClick) {
  HWND top = Make("top", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  PumpUntilIdle();
  struct Case {
    DWORD gapMs;
    int dx;
    const char* second;
  };
  // 600 ms is too long a gap and 5 pixels too far a step; 100 ms with a step of 2 still pairs.
  const Case cases[] = {{100, 0, "dblclk top"}, {100, 2, "dblclk top"}, {600, 0, "down top"}, {100, 5, "down top"}};
  for (const Case& c : cases) {
    Log().clear();
    // The long pause keeps the first press of a case from pairing with the last press of the case
    // before.
    host_.AdvanceMs(2000);
    host_.Click({50, 50});
    PumpUntilIdle();
    host_.AdvanceMs(c.gapMs);
    host_.Click({50 + c.dx, 50});
    PumpUntilIdle();
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0], "down top");
    EXPECT_EQ(Log()[1], c.second) << "gap " << c.gapMs << " dx " << c.dx;
  }
  (void)top;
}

TEST_F(LayerTest, APressOutsideTheWindowRegionMissesTheWindow) {
  HWND top = Make("top", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  SetWindowRgn(top, CreateRectRgn(50, 50, 150, 150), TRUE);
  EXPECT_EQ(WindowFromPoint({10, 10}), nullptr);
  EXPECT_EQ(WindowFromPoint({60, 60}), top);
  PumpUntilIdle();
  Log().clear();
  host_.Click({10, 10});
  host_.Click({60, 60});
  PumpUntilIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"down top"}));
}

namespace {

user::DialogTemplate TwoButtonDialog() {
  user::DialogTemplate t;
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 200;
  t.cy = 100;
  t.pointSize = 8;
  t.weight = 400;
  t.typeface = "MS Shell Dlg";
  user::DialogItemTemplate ok;
  ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  ok.id = IDOK;
  ok.x = 10;
  ok.y = 10;
  ok.cx = 50;
  ok.cy = 14;
  ok.windowClass = "BUTTON";
  user::DialogItemTemplate other = ok;
  other.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  other.id = 7;
  other.x = 70;
  t.items = {ok, other};
  return t;
}

// The commands a test dialog received.
std::vector<int>& Commands() {
  static std::vector<int> commands;
  return commands;
}

// Returning TRUE for WM_INITDIALOG lets the dialog manager place the first focus. Command 7 is
// recorded but does not end the dialog, so further keys can be sent to it.
INT_PTR RecordingDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND) {
    Commands().push_back(LOWORD(wParam));
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

TEST_F(LayerTest, TheDialogManagerTakesTabEnterEscapeSpaceAndClose) {
  user::DialogTemplate t = TwoButtonDialog();
  struct Case {
    std::vector<UINT> keys;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {{VK_RETURN}, {IDOK}},
      {{VK_ESCAPE}, {IDCANCEL}},
      {{VK_TAB, VK_SPACE, VK_RETURN}, {7, 7}},  // the focused push button is the default for Enter
      {{VK_SPACE}, {IDOK}},
  };
  for (const Case& c : cases) {
    Commands().clear();
    HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, RecordingDialog, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    for (UINT key : c.keys) {
      // Each key is pumped through before the next, because where a key goes depends on the focus
      // the one before it left: Tab moves to button 7, Space presses it, and Enter presses it
      // again.
      host_.Key(key);
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageA(dialog, &msg)) {
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
        }
    }
    EXPECT_EQ(Commands(), c.commands);
    DestroyWindow(dialog);
  }
  Commands().clear();
  HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, RecordingDialog, 0);
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  PumpUntilIdle();
  EXPECT_EQ(Commands(), (std::vector<int>{IDCANCEL})) << "WM_CLOSE asks the dialog for IDCANCEL";
  DestroyWindow(dialog);
}

TEST(NamedEvent, IsThereWhileHeldAndGoneWhenItsLastHolderExits) {
  const char* name = "VelnariQuorleth-test-event";
  // The pipe is the signal between the processes: the read below blocks until the child has tried
  // to create the event.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    HANDLE h = CreateEventA(nullptr, FALSE, FALSE, name);
    char c = h ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  HANDLE seen = OpenEventA(SYNCHRONIZE, FALSE, name);
  EXPECT_NE(seen, nullptr);
  HANDLE again = CreateEventA(nullptr, FALSE, FALSE, name);
  // The name was held already, yet a handle to the same event is returned; the error must be read
  // before another call changes it.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Both handles must go, or this process would itself keep the name alive after the child.
  CloseHandle(seen);
  CloseHandle(again);
  kill(child, SIGTERM);
  // Waiting makes sure that the child is gone before the name is looked up.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(OpenEventA(SYNCHRONIZE, FALSE, name), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  close(ready[0]);
  close(ready[1]);
}

// A capture shows what the layer handed to the host: nothing before the first
// present, and a change only once it has been presented.
TEST_F(LayerTest, CaptureShowsWhatWasPresented) {
  HWND h = Make("top", WS_POPUP | WS_VISIBLE, {10, 10, 50, 40});
  PumpUntilIdle();
  // Painting has been pumped but not presented; the WaitMessage call is what presents here, once
  // for the first frame and once for the pixel.
  EXPECT_TRUE(host_.Capture(h).empty());
  WaitMessage();
  gdi::Surface first = host_.Capture(h);
  ASSERT_EQ(first.width(), 40);
  ASSERT_EQ(first.height(), 30);
  HDC dc = GetDC(h);
  SetPixel(dc, 5, 5, RGB(255, 0, 0));
  ReleaseDC(h, dc);
  EXPECT_EQ(host_.Capture(h).Pixel(5, 5), first.Pixel(5, 5));
  WaitMessage();
  // The captured pixel is alpha, red, green, blue from the top byte down, while RGB(255, 0, 0)
  // keeps red in its lowest byte.
  EXPECT_EQ(host_.Capture(h).Pixel(5, 5), 0xFFFF0000u);
}
