// The Windows the program needs: one that takes the UTF-8 code page its
// manifest asks for (Windows 10 1903 and later), through which the system's
// texts reach the platform's A calls.
#pragma once

namespace win32 {

// False, after saying which Windows is needed in a message box, on an older one.
bool RunsOnThisWindows();

}  // namespace win32
