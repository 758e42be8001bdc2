// The user's folders as the XDG base-directory and user-dirs rules give them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {
// $HOME, else the account's home; empty when there is none.
std::string HomeFolder();
// An absolute $variable, else $HOME/fallbackUnderHome.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome);
// The absolute folders of a list such as $XDG_CONFIG_DIRS, in its order;
// `fallback` (the same form) when it is unset or empty. Relative entries are
// ignored, as the base-directory rules say.
std::vector<std::string> XdgFolderList(const char* variable, const char* fallback);
// The desktop folder a user-dirs.dirs text names (XDG_DESKTOP_DIR="..." as
// xdg-user-dirs writes it: "$HOME/..." or an absolute path, in double quotes,
// with backslash escapes); false when it names none.
bool DesktopFromUserDirsText(std::string_view text, const std::string& home, std::string* out);
// Where the desktop folder is (whether or not it exists); empty without a home.
std::string DesktopFolder();
}  // namespace shell
