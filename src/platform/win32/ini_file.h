// The INI files Windows programs keep their settings in: "[group]" lines,
// "key=value" lines, ";" or "#" comments; names compare without regard to
// case, as the platform's own profile calls do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// The value of `key` in `group` (UTF-8 text, with or without its byte-order
// mark), without surrounding blanks; the first one when a key repeats.
std::optional<std::string> IniValue(std::string_view text, std::string_view group, std::string_view key);

}  // namespace win32
