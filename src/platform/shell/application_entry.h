// What a desktop entry of the module shares with the applications menu's
// entry and the desktop's launcher beside a shell link.
#pragma once

#include <string>

namespace shell {
// The Exec value that runs a link's target (a platform path) with its
// arguments, only when the target names exactly the running program and
// desktops read the value back as exactly that command; empty otherwise
// (a name that is not UTF-8, a backslash taken for a separator, a "%" that
// GIO looks up as written, another program).
std::string LinkExec(const std::string& targetPath, const std::string& arguments);
// The id the entry goes by, made from the link's name.
std::string DesktopFileId(const std::string& name);
// The module's icon as a PNG in the user's data folder: its path, or empty.
std::string WriteModuleIcon(const std::string& id);
// The entry's text; empty when `name` or `exec` cannot stand in one.
std::string ApplicationEntry(const std::string& name, const std::string& exec, const std::string& iconPath);
// Creates `path` and the folders above it as needed; whether it is a folder now.
bool MakeFolders(const std::string& path);
}  // namespace shell
