// Prints what the platform says of the screen, for the end-to-end tests'
// expectations: the work area ("left top right bottom") and the full-screen
// width (SM_CXFULLSCREEN), on one line.
#include <cstdio>

#include "win32/windows_api.h"

int main() {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  std::printf("%ld %ld %ld %ld %d\n", work.left, work.top, work.right, work.bottom, ::GetSystemMetrics(SM_CXFULLSCREEN));
  return 0;
}
