// The program's entry on Windows: the Windows it needs, its desktop, then the
// framework.
#include <memory>

#include "desktop/desktop.h"
#include "framework/afx_winapp.h"
#include "win32/windows_version.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  if (!win32::RunsOnThisWindows()) return 1;
  std::unique_ptr<InstalledDesktop> desktop = InstallDesktop(nullptr, nullptr);
  return AfxWinMain(commandLine);
}
