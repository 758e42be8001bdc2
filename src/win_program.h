// The program's run on Windows, after its entry has installed the browser
// engine: the Windows it needs, the browser's apartment, then the framework.
#pragma once

#include "platform/win32/windows_api.h"

namespace win32 {

// The process's exit code. On a Windows that does not take the UTF-8 code page
// the manifest asks for, says which Windows is needed and returns 1.
int RunProgram(LPSTR commandLine);

}  // namespace win32
