// The blit and icon fast paths stand in for the general per-pixel code and
// draw the same pixels; they are on unless turned off, which tests and
// benchmarks do to compare the two.
#pragma once

namespace gdi {

void UseFastPaths(bool on);
bool FastPathsOn();

}  // namespace gdi
