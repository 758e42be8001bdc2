// The program installs its engine before the views run; without one it stops
// at once, as on every desktop.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "win32/windows_api.h"

namespace platform {

[[noreturn]] inline void NotInstalled(const char* what) {
  char line[160];
  std::snprintf(line, sizeof line, "fatal: no %s is installed (the program installs its desktop before it runs)\n", what);
  std::fputs(line, stderr);
  ::OutputDebugStringA(line);
  std::abort();
}

}  // namespace platform
