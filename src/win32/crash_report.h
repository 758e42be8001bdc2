// A crash of the program on Windows (an exception nothing handled) leaves one
// line in the player's log, naming the exception and where it happened, then
// ends as it would have without it (Windows Error Reporting, a debugger).
#pragma once

namespace win32 {
void ReportCrashes();
}  // namespace win32
