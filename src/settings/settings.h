// The program's settings: an environment variable first, then a key of an
// INI file in each of the places the platform keeps such files, the user's
// first (Linux: under $XDG_CONFIG_HOME, then each of $XDG_CONFIG_DIRS;
// Windows: under %APPDATA%, then beside the executable, the operator's), so a
// player's file wins over the system's or the operator's. One rule for both
// builds; settings_sources.h is what it asks of each platform.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace settings {

struct SettingPlace {
  const char* environmentVariable;
  // Relative to a configuration folder; beside the executable on Windows,
  // its last part.
  const char* file;
  const char* group;
  const char* key;
};

// What a setting takes: a test of a value and its name in messages.
struct SettingKind {
  bool (*accepts)(const std::string& value);
  const char* name;
};

// A settings file holds a few short lines; 64 KiB is far more than that and
// little enough to read whole at every start.
inline constexpr std::size_t kLargestSettingsFile = 64 * 1024;

// The first value found that `kind` accepts, without surrounding blanks;
// nothing when none is. An empty environment variable counts as none given.
// A value `kind` refuses, a file that exists but cannot be read (not a
// regular file, larger than a settings file) and a file that gives no value
// are each reported in one line, and the next place is asked. No file is
// waited on.
std::optional<std::string> ReadSetting(const SettingPlace& place, const SettingKind& kind);

}  // namespace settings
