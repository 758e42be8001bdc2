// What the player's log asks of a platform: where its file lives, and that
// file kept open for appending. Implemented once per platform, in
// platform/kernel (Linux) and win32/ (Windows). Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace player_log::platform {

// The log file's path, its folder made if missing (only the player may enter
// it); empty when the platform gives none (no home, no profile).
std::string LogFilePath();

// Opens `path` for appending (a link or anything but a regular file there
// is refused), in place of the file open before; false when it cannot.
bool Open(const std::string& path);
void Close();
// The open file's size in bytes; 0 when none is open.
std::uint64_t Size();
// Appends to the open file, and writes to standard error (and the debugger's
// output); both without allocating or locking: a signal handler calls them.
void AppendToFile(const char* bytes, std::size_t length);
void WriteToStandardError(const char* bytes, std::size_t length);
// Puts `from` in place of `to` (replacing it).
bool Replace(const std::string& from, const std::string& to);
// Now, in milliseconds since 1970 (UTC); safe in a signal handler.
std::int64_t NowMilliseconds();

}  // namespace player_log::platform
