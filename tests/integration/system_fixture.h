// Runs the whole launcher on the test desk: the test scripts what the player
// does as steps that run whenever the program waits for input.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/launcher_app.h"
#include "launcher/launcher_dlg.h"
#include "support/desk.h"
#include "system_home.h"

class LauncherTest : public ::testing::Test {
 protected:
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
  static void Then(std::function<void()> step) { desk::Then(std::move(step)); }

  system_test::TestHome home_;
  desk::Session desk_;
};
