// The text of a log line: its time stamp, and what it may show of a URL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace player_log {

// "2026-12-18 08:20:01.123Z" for a time in milliseconds since 1970 (UTC):
// plain arithmetic, so a signal handler may use it. Writes kTimeStampLength
// characters and no terminator.
inline constexpr std::size_t kTimeStampLength = 24;
void FormatTimeStamp(std::int64_t unixMilliseconds, char* out);

// The line with each URL in it cut to its scheme, host, port and path: no
// user name or password, query or fragment, where tickets and session ids
// travel. Other words stay as they are.
std::string WithoutSecrets(std::string_view line);

}  // namespace player_log
