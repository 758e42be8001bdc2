// The INI text settings files hold: "[group]" lines, "key=value" lines, ";"
// or "#" comments; names compare without regard to case, as the platform's
// own profile calls do on Windows. Lines of any other form are passed over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

struct IniValue {
  std::optional<std::string> value;  // without surrounding blanks
  std::string whyNone;               // when there is no value: which part is missing
};

// The value of `key` in `group` of a settings file's bytes, in UTF-8 (with
// or without its byte-order mark) or in UTF-16 of either order after its
// mark, as Notepad saves "Unicode" and PowerShell 5.1 writes; the first one
// when a key repeats. The value is in UTF-8.
IniValue FindIniValue(std::string_view bytes, std::string_view group, std::string_view key);

}  // namespace settings
