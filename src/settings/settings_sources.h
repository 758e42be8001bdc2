// What the settings rule asks of a platform: the environment, where its
// settings files are, and a file's bytes read without trusting it (another
// program may have put anything there). Implemented once per platform, in
// platform/shell (Linux) and win32/ (Windows).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace settings {

// The variable's value in UTF-8; nothing when it is not set.
std::optional<std::string> EnvironmentValue(const char* name);

// The paths (UTF-8) where the settings file `file` may be, the user's first.
std::vector<std::string> SettingsFilePlaces(const char* file);

struct FileBytes {
  enum class Result { Missing, Read, Refused };
  Result result = Result::Missing;
  std::string bytes;  // when Read
  std::string why;    // when Refused
};

// The whole of `path`, when it is a regular file of at most `largest` bytes;
// anything else (a FIFO, a device, a folder, a larger file) is refused
// without waiting on it, with the reason.
FileBytes ReadSettingsFile(const std::string& path, std::size_t largest);

}  // namespace settings
