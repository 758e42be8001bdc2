// The player's log: every diagnostic line of the program goes through
// SayToPlayerLog, to standard error (and the debugger's output on Windows)
// and to a file in the player's profile, which a program started from the
// desktop's menu still has and a player can send to the operator:
//   Windows: %LOCALAPPDATA%\VelnariQuorleth\launcher.log
//   Linux:   $XDG_STATE_HOME/velnariquorleth/launcher.log (~/.local/state/...)
// Each line carries its time (UTC) and no secret: a URL in it keeps its scheme,
// host and path only. The file is kept below kLargestLogFile; the one before
// it stays beside it as launcher.log.1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One line, without the program's name or the line's end. Any thread.
void SayToPlayerLog(std::string_view line);

namespace player_log {

// A server down for an hour writes 360 lines; a few hundred KiB holds days.
inline constexpr std::uint64_t kLargestLogFile = 256 * 1024;

// Opens the file, at the program's start (until then, and in tests, lines go
// to standard error only), and writes `startLine` there alone (the version,
// which tells one run from the next); returns its path, empty when the
// platform gives none. Stop closes it.
std::string Start(std::string_view startLine);
void Stop();

// A line while the process ends (a signal's handler, a crash): written with
// no allocation and no lock, so from a signal handler too.
void SayWhileEnding(const char* line);

}  // namespace player_log
