// The "StartPin" verb: a menu entry in the user's applications folder for a
// shell link's target; and the parts of a desktop entry it shares.
#pragma once

#include <string>

namespace shell {
// ShellExecuteA's result for the verb on `linkPath` (a platform path).
int PinToStart(const std::string& linkPath);

// What a desktop entry of the module shares with the menu's: the id it goes
// by, the module's icon as a PNG in the user's data folder (its path, or
// empty), and the entry's text (empty when `name` or `exec` cannot stand in one).
std::string DesktopFileId(const std::string& name);
std::string WriteModuleIcon(const std::string& id);
std::string ApplicationEntry(const std::string& name, const std::string& exec, const std::string& iconPath);
}  // namespace shell
