// Thousands of trips from the login page into a game and back: after each,
// every live object count is where it started and the memory it holds stays flat.
#include <cstdio>
#include <functional>

#include "game/game_view_dlg.h"
#include "launcher/my_html_view.h"
#include "support/scripted_engine.h"
#include "system_fixture.h"

namespace {

constexpr const char* kServerUrl = "http://127.0.0.1:8765/game?server_id=7";
constexpr int kWarmUp = 10;
#ifdef _WIN32
// A trip takes about 0.4 s under Wine (its X driver waits for the window
// manager to show and withdraw each window), ten thousand would take an hour:
// two hundred there still show a count that grows.
constexpr int kCycles = 200;
#else
constexpr int kCycles = 10000;
#endif
// Flat, give or take the allocator: about 160 KiB is seen on our layer after
// ten thousand trips, 5 KiB in the heaps under Wine after two hundred.
#ifdef _WIN32
constexpr long kHeldBoundKiB = 64;
#else
constexpr long kHeldBoundKiB = 1024;
#endif

// What the platform can count (an unknown count compares equal).
struct LiveCounts {
  desk::Count windows = desk::LiveWindows();
  desk::Count gdiObjects = desk::LiveGdiObjects();
  desk::Count icons = desk::LiveIcons();
  desk::Count menus = desk::LiveMenus();
  desk::Count globalBlocks = desk::LiveGlobalBlocks();
  desk::Count kernelHandles = desk::LiveKernelHandles();
  bool operator==(const LiveCounts&) const = default;
};

void PrintTo(const LiveCounts& c, std::ostream* os) {
  *os << "windows " << c.windows << ", GDI objects " << c.gdiObjects << ", icons " << c.icons << ", menus " << c.menus
      << ", global blocks " << c.globalBlocks << ", kernel handles " << c.kernelHandles;
}

class SoakTest : public LauncherTest {
 protected:
  CGameViewDlg* Game() const { return Launcher()->GameDialog(); }
  HWND GameWindow() const { return Game() ? Game()->GetSafeHwnd() : nullptr; }
  void EnterGame() { browser::scripted::EngineOf(Launcher()->LoginView())->ClickLink(kServerUrl); }
  // The game window's close button, answered Yes: back to the login page.
  void LeaveGame() {
    desk::AnswerNextMessageBox(IDYES);
    PostMessageA(GameWindow(), WM_COMMAND, MAKEWPARAM(IDC_GAME_CLOSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(GameWindow(), IDC_GAME_CLOSE)));
  }
  void EndProgram() { PostMessageA(LauncherWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }
};

}  // namespace

TEST_F(SoakTest, ThousandsOfTripsIntoAGameAndBackLeaveEveryCountAndMemoryWhereTheyStarted) {
  LiveCounts start, firstChanged;
  int cycle = 0, firstChangedCycle = 0, gameWindowsMissing = 0;
  long heldStart = 0, heldEnd = 0;

  // Warm-up trips first: what the program keeps from its first games
  // (caches, class registrations, the allocator's arena taking the game
  // window's surfaces on the second) is not growth.
  std::function<void()> enter, leave, check;
  enter = [&] {
    EnterGame();
    Then(leave);
  };
  leave = [&] {
    // The scripted engine's log and the host's record of message boxes are
    // the test's, not the program's memory.
    browser::scripted::EngineOf(Launcher()->LoginView())->ClearLog();
    desk::ClearMessageBoxes();
    if (!GameWindow() || !IsWindowVisible(GameWindow())) ++gameWindowsMissing;
    LeaveGame();
    Then(check);
  };
  check = [&] {
    if (cycle == kWarmUp) {
      start = LiveCounts{};
      heldStart = desk::HeldMemoryKiB();
    } else if (cycle > kWarmUp && firstChangedCycle == 0 && !(LiveCounts{} == start)) {
      firstChangedCycle = cycle;
      firstChanged = LiveCounts{};
    }
    if (cycle++ == kWarmUp + kCycles) {
      heldEnd = desk::HeldMemoryKiB();
      EndProgram();
      return;
    }
    Then(enter);
  };
  Then(enter);
  RunLauncher();

  ASSERT_EQ(cycle, kWarmUp + kCycles + 1) << "the program ended early";
  EXPECT_EQ(gameWindowsMissing, 0) << "every trip opens the game window";
  EXPECT_EQ(firstChangedCycle, 0) << "counts changed after trip " << firstChangedCycle << ": "
                                  << testing::PrintToString(firstChanged) << " (at the start "
                                  << testing::PrintToString(start) << ")";
  const long growth = heldEnd - heldStart;
  std::printf("memory held: %ld KiB after the warm-up, %+ld KiB after %d trips\n", heldStart, growth, kCycles);
  RecordProperty("resident_growth_kib", static_cast<int>(growth));
  EXPECT_LT(growth, kHeldBoundKiB);
}
