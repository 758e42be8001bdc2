// The program installs its desktop (host, engine, URL cache store) before the
// layer runs. Without one the layer stops at once: running on an invisible
// desktop would look like a hang to the player.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace platform {

[[noreturn]] inline void NotInstalled(const char* what) {
  std::fprintf(stderr, "fatal: no %s is installed (the program installs its desktop before it runs)\n", what);
  std::abort();
}

}  // namespace platform
