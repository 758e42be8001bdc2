// Where the desktop puts top-level windows: a place the window manager chose
// reaches the window as the platform's messages, and everything that reads a
// window's place (hit testing, the move loop) uses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/window.h"
#include "support/test_desktop.h"

namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

std::string Rect(const WINDOWPOS& p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.cx) + "x" + std::to_string(p.cy);
}

// Set: the window writes another place into WM_WINDOWPOSCHANGING.
bool& RewritesChanging() {
  static bool rewrites = false;
  return rewrites;
}

LRESULT PlacementProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  user::Window* w = user::Find(hwnd);
  std::string name = w ? w->text : "";
  switch (message) {
    case WM_WINDOWPOSCHANGING:
      Log().push_back("changing " + name + " " + Rect(*reinterpret_cast<WINDOWPOS*>(lParam)));
      if (RewritesChanging()) reinterpret_cast<WINDOWPOS*>(lParam)->y = 0;
      break;
    case WM_WINDOWPOSCHANGED: Log().push_back("changed " + name + " " + Rect(*reinterpret_cast<WINDOWPOS*>(lParam))); break;
    case WM_MOVE:
      Log().push_back("move " + name + " " + std::to_string(GET_X_LPARAM(lParam)) + "," +
                      std::to_string(GET_Y_LPARAM(lParam)));
      break;
    case WM_SIZE:
      Log().push_back("size " + name + " " + std::to_string(LOWORD(lParam)) + "x" + std::to_string(HIWORD(lParam)));
      break;
    case WM_LBUTTONDOWN: Log().push_back("down " + name); return 0;
    case WM_NCHITTEST:
      // The system's windows drag from their own surface; its children do not.
      if (w && (w->style & WS_CHILD) == 0) {
        LRESULT hit = DefWindowProcA(hwnd, message, wParam, lParam);
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        return hit;
      }
      break;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void PumpUntilIdle() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Runs the host's script through the layer's own loop, as a program would.
void RunScript(host::HeadlessHost& host) {
  MSG msg;
  while (!host.ScriptDone() || PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) break;
    DispatchMessageA(&msg);
  }
}

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

class PlacementTest : public ::testing::Test {
 protected:
  PlacementTest() {
    host::InstallHost(&host_);
    Log().clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlacementProc;
    wc.lpszClassName = "PlacementTestWindow";
    RegisterClassA(&wc);
  }
  ~PlacementTest() override {
    RewritesChanging() = false;
    for (HWND h : created_)
      if (IsWindow(h)) DestroyWindow(h);
    test_support::InstallDefaultHost();
  }
  HWND Make(const char* name, DWORD style, RECT r, HWND parent = nullptr) {
    HWND h = CreateWindowExA(0, "PlacementTestWindow", name, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             parent, nullptr, nullptr, nullptr);
    created_.push_back(h);
    return h;
  }
  // A shown top-level window at (100, 0) with a child button-sized window.
  void MakeTopWithChild() {
    top_ = Make("top", WS_POPUP | WS_VISIBLE, {100, 0, 500, 300});
    child_ = Make("child", WS_CHILD | WS_VISIBLE, {350, 5, 390, 25}, top_);
    PumpUntilIdle();
    Log().clear();
  }
  host::HeadlessHost host_;
  std::vector<HWND> created_;
  HWND top_ = nullptr;
  HWND child_ = nullptr;
};

}  // namespace

TEST_F(PlacementTest, AMoveTheLayerDidNotAskForReachesTheWindowInThePlatformsOrder) {
  MakeTopWithChild();
  RewritesChanging() = true;
  host_.PlaceByDesktop(top_, {100, 30, 500, 330});
  PumpUntilIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"changing top 100,30 400x300", "changed top 100,30 400x300", "move top 100,30"}))
      << "the window's own change to the place in WM_WINDOWPOSCHANGING is not carried out";
  EXPECT_EQ(WindowRect(top_), (RECT{100, 30, 500, 330}));
  EXPECT_EQ(host_.Record(top_)->state.rect, (RECT{100, 30, 500, 330})) << "the host is not asked to move it back";

  Log().clear();
  host_.PlaceByDesktop(top_, {0, 30, 600, 400});
  PumpUntilIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"changing top 0,30 600x370", "changed top 0,30 600x370", "move top 0,30",
                                             "size top 600x370"}));
  RECT client;
  GetClientRect(top_, &client);
  EXPECT_EQ(client, (RECT{0, 0, 600, 370}));

  Log().clear();
  host_.PlaceByDesktop(top_, {0, 30, 600, 400});
  PumpUntilIdle();
  EXPECT_TRUE(Log().empty()) << "the place it has already";
}

TEST_F(PlacementTest, APlaceReportedForAHiddenOrMinimisedWindowIsNotTaken) {
  MakeTopWithChild();
  ShowWindow(top_, SW_MINIMIZE);
  PumpUntilIdle();
  Log().clear();
  host_.PlaceByDesktop(top_, {100, 30, 500, 330});
  PumpUntilIdle();
  EXPECT_TRUE(Log().empty());
  ShowWindow(top_, SW_RESTORE);
  EXPECT_EQ(WindowRect(top_), (RECT{100, 0, 500, 300})) << "restored where it was";

  ShowWindow(top_, SW_HIDE);
  PumpUntilIdle();
  Log().clear();
  host_.PlaceByDesktop(top_, {100, 30, 500, 330});
  PumpUntilIdle();
  EXPECT_TRUE(Log().empty());
}

TEST_F(PlacementTest, ClicksHitWhatIsShownWhereTheWindowManagerPutTheWindow) {
  host_.ReserveTopRows(30);
  MakeTopWithChild();
  EXPECT_EQ(WindowRect(top_), (RECT{100, 30, 500, 330})) << "kept below the panel once shown";
  // The child shows at (450..490, 35..55); where it was asked is (450.., 5..25).
  host_.Click({470, 45});
  host_.Click({470, 15});
  PumpUntilIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"down child"}));
  EXPECT_EQ(WindowFromPoint({470, 45}), child_);
  EXPECT_EQ(WindowFromPoint({470, 15}), nullptr);
  POINT p{470, 45};
  ScreenToClient(child_, &p);
  EXPECT_EQ(p, (POINT{20, 10}));
}

TEST_F(PlacementTest, TheMoveLoopFollowsThePointerFromWhereTheWindowReallyIs) {
  SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  host_.ReserveTopRows(30);
  MakeTopWithChild();
  // A drag on the window's own surface, the desktop confirming the steps as
  // the display server does.
  host_.Then([&] {
    host_.MoveTo({200, 100});
    host_.Press({200, 100});
    host_.MoveTo({240, 160});
    host_.PlaceByDesktop(top_, {140, 90, 540, 390});
    host_.MoveTo({260, 180});
    host_.Release({260, 180});
    host_.PlaceByDesktop(top_, {160, 110, 560, 410});
  });
  RunScript(host_);
  EXPECT_EQ(WindowRect(top_), (RECT{160, 110, 560, 410}));
  EXPECT_EQ(host_.Record(top_)->state.rect, (RECT{160, 110, 560, 410}));

  // Dragged up against the panel: the window manager keeps it below.
  host_.Then([&] {
    host_.MoveTo({200, 130});
    host_.Press({200, 130});
    host_.MoveTo({200, 20});
    host_.Release({200, 20});
  });
  RunScript(host_);
  EXPECT_EQ(WindowRect(top_), (RECT{160, 30, 560, 330}));
  Log().clear();
  host_.Click({530, 45});
  PumpUntilIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"down child"}));
}
