// Whole-program figures on the headless desktop: start to first full paint,
// game window creation, the hand-over, and memory over many visits.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/launcher_app.h"
#include "game/game_view_dlg.h"
#include "launcher/launcher_dlg.h"
#include "launcher/my_html_view.h"
#include "support/scripted_engine.h"
#include "support/test_desktop.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kServerUrl = "http://127.0.0.1:8765/game?server_id=1";

CLauncherDlg* Launcher() { return static_cast<CLauncherDlg*>(theApp.m_pMainWnd); }

void EndProgram() { PostMessageA(Launcher()->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }

// A private home, so no benchmark touches the user's desktop.
void UsePrivateHome() {
  static const std::filesystem::path home = [] {
    auto p = std::filesystem::temp_directory_path() / ("vq-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(p / "Desktop");
    return p;
  }();
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

long ResidentKiB() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// From InitInstance to the end of the first full paint (the first time the
// program waits with nothing left to paint), without a browser page.
void BM_HeadlessStart(benchmark::State& state) {
  UsePrivateHome();
  for (auto _ : state) {
    host::HeadlessHost desktop;
    host::InstallHost(&desktop);
    Clock::time_point painted;
    desktop.Then([&] {
      painted = Clock::now();
      EndProgram();
    });
    Clock::time_point start = Clock::now();
    theApp.m_lpCmdLine = "cc";
    theApp.InitInstance();
    state.SetIterationTime(Seconds(start, painted));
    test_support::InstallDefaultHost();
  }
}
BENCHMARK(BM_HeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond);

// One visit after another, each measured from `begin` to the next wait.
template <class Begin>
void MeasureVisits(benchmark::State& state, Begin begin) {
  UsePrivateHome();
  host::HeadlessHost desktop;
  host::InstallHost(&desktop);
  Clock::time_point start;
  std::function<void()> visit = [&] {
    if (!state.KeepRunning()) {
      EndProgram();
      return;
    }
    start = Clock::now();
    begin();
    desktop.Then([&] {
      state.SetIterationTime(Seconds(start, Clock::now()));
      Launcher()->SendMessage(WM_RETURN_TO_LOGIN);
      desktop.Then(visit);
    });
  };
  desktop.Then(visit);
  theApp.m_lpCmdLine = "cc";
  theApp.InitInstance();
  test_support::InstallDefaultHost();
}

// From the game window's Create to the end of its first full paint.
void BM_GameWindowCreate(benchmark::State& state) {
  MeasureVisits(state, [] { Launcher()->OpenGameWindow(kServerUrl); });
}
BENCHMARK(BM_GameWindowCreate)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the login view's committed navigation to a server to the game window
// shown and painted.
void BM_HandOver(benchmark::State& state) {
  MeasureVisits(state, [] { browser::scripted::EngineOf(Launcher()->LoginView())->ClickLink(kServerUrl); });
}
BENCHMARK(BM_HandOver)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory growth over a thousand visits (after a warm-up of fifty).
void BM_ThousandVisitsMemory(benchmark::State& state) {
  UsePrivateHome();
  for (auto _ : state) {
    host::HeadlessHost desktop;
    host::InstallHost(&desktop);
    long before = 0, after = 0;
    for (int i = 0; i < 1050; ++i) {
      desktop.Then([&, i] {
        if (i == 50) before = ResidentKiB();
        browser::scripted::EngineOf(Launcher()->LoginView())->ClickLink(kServerUrl);
      });
      desktop.Then([&] { Launcher()->SendMessage(WM_RETURN_TO_LOGIN); });
    }
    desktop.Then([&] {
      after = ResidentKiB();
      EndProgram();
    });
    theApp.m_lpCmdLine = "cc";
    theApp.InitInstance();
    test_support::InstallDefaultHost();
    state.counters["growth_KiB"] = static_cast<double>(after - before);
  }
}
BENCHMARK(BM_ThousandVisitsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
