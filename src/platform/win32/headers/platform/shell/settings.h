// The program's settings, kept the way Windows programs keep them: an
// environment variable first, then a key of an INI file under the user's
// roaming application data (%APPDATA%), then of the file of that name beside
// the executable (the operator's), so a player's file wins over the operator's.
#pragma once

#include <optional>
#include <string>

namespace shell {

struct SettingPlace {
  const char* environmentVariable;
  const char* file;  // relative to %APPDATA%; its last part names the one beside the executable
  const char* group;
  const char* key;
};

// What a setting takes: a test of a value and its name in messages.
struct SettingKind {
  bool (*accepts)(const std::string& value);
  const char* name;
};

// The first value found that `kind` accepts, without surrounding blanks;
// nothing when none is. An empty value counts as none given. A value `kind`
// refuses, and a file that exists but cannot be read, is reported on stderr
// in one line, and the next place is asked.
std::optional<std::string> ReadSetting(const SettingPlace& place, const SettingKind& kind);

// An absolute http or https URL with a host and no blanks or control
// characters.
bool IsWebUrl(const std::string& text);
inline constexpr SettingKind kWebUrlSetting{IsWebUrl, "an http or https URL"};

}  // namespace shell
