// The user's folders as the XDG base-directory and user-dirs rules give them.
#pragma once

#include <string>

namespace shell {
// $HOME, else the account's home; empty when there is none.
std::string HomeFolder();
// An absolute $variable, else $HOME/fallbackUnderHome.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome);
// Where the desktop folder is (whether or not it exists); empty without a home.
std::string DesktopFolder();
}  // namespace shell
