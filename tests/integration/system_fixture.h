// Runs the whole launcher on the headless desktop: the test scripts what the
// player does as steps that run whenever the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/launcher_app.h"
#include "launcher/launcher_dlg.h"
#include "support/test_desktop.h"

class LauncherTest : public ::testing::Test {
 protected:
  LauncherTest() {
    home_ = std::filesystem::temp_directory_path() /
            ("vq-home-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(home_ / "Desktop");
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
    // A packaged entry of this machine's must not decide the menu's.
    setenv("XDG_DATA_DIRS", (home_ / "system-data").c_str(), 1);
    host::InstallHost(&host_);
  }
  ~LauncherTest() override {
    test_support::InstallDefaultHost();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

  // Starts the program with a command line; returns when it ends.
  void RunLauncher(const char* commandLine = "cc") { AfxWinMain(commandLine); }

  CLauncherDlg* Launcher() const { return static_cast<CLauncherDlg*>(theApp.m_pMainWnd); }
  HWND LauncherWindow() const { return Launcher() ? Launcher()->GetSafeHwnd() : nullptr; }
  // A point of the launcher's own surface, on the artwork, in screen pixels.
  POINT OnArtwork(int x = 300, int y = 520) const {
    RECT r;
    GetWindowRect(LauncherWindow(), &r);
    return {r.left + x, r.top + y};
  }
  void Then(std::function<void()> step) { host_.Then(std::move(step)); }

  host::HeadlessHost host_;
  std::filesystem::path home_;
  static inline int counter_ = 0;
};
