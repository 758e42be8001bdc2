// The program's settings, kept the way a Linux desktop keeps them: an
// environment variable first, then a key of an INI-style file (GLib's
// key-file syntax) under $XDG_CONFIG_HOME, then under each of
// $XDG_CONFIG_DIRS, so a user's file wins over the system's.
#pragma once

#include <optional>
#include <string>

namespace shell {

struct SettingPlace {
  const char* environmentVariable;
  const char* file;  // relative to a configuration folder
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
// refuses, and a file that exists but cannot be read (not a regular file,
// larger than a settings file, not in key-file syntax), is reported on stderr
// in one line, and the next place is asked. No file is waited on.
std::optional<std::string> ReadSetting(const SettingPlace& place, const SettingKind& kind);

// An absolute http or https URL with a host and no blanks or control
// characters.
bool IsWebUrl(const std::string& text);
inline constexpr SettingKind kWebUrlSetting{IsWebUrl, "an http or https URL"};

}  // namespace shell
