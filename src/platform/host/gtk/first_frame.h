// Work that waits for the program's first frame on the screen, so that it
// cannot hold that frame up: it runs from the main loop once the first
// window has painted (or after five seconds without one, so that nothing waits
// for ever on a window that is never shown).
#pragma once

#include <functional>

namespace host {

using FirstFrameWait = unsigned;

FirstFrameWait AfterFirstFrame(std::function<void()> work);
// Drops work that has not run yet.
void CancelAfterFirstFrame(FirstFrameWait wait);

// The host's windows call this when their first frame has been painted.
void FirstFramePainted();

}  // namespace host
