// The program's entry on Windows: the player's log and the crash line, the
// Windows it needs, its desktop, then the framework.
#include <memory>

#include "desktop/desktop.h"
#include "framework/afx_winapp.h"
#include "log/player_log.h"
#include "win32/crash_report.h"
#include "win32/windows_version.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  player_log::Start("velnariquorleth " VELNARIQUORLETH_VERSION " started");
  win32::ReportCrashes();
  if (!win32::RunsOnThisWindows()) return 1;
  std::unique_ptr<InstalledDesktop> desktop = InstallDesktop(nullptr, nullptr);
  return AfxWinMain(commandLine);
}
