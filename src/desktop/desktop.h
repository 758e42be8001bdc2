// The desktop a run of the program lives on, installed in one place for each
// platform (linux_desktop.cpp, windows_desktop.cpp): what shows its windows,
// the browser engine of its views and the URL cache they clear. The system's
// own code never sees which; the tests install a desktop of their own.
#pragma once

#include <memory>

// Owns what InstallDesktop installed; uninstalls it when it goes.
class InstalledDesktop {
 public:
  virtual ~InstalledDesktop() = default;
};

// Call once, before the framework runs. On Linux it opens the display
// (GTK's own options are taken out of argv; no display ends the process
// with a message); on Windows the platform is the desktop, and argc and argv
// are left as they are.
std::unique_ptr<InstalledDesktop> InstallDesktop(int* argc, char*** argv);
