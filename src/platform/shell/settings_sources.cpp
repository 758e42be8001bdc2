// The settings' sources as a Linux desktop keeps them: the environment, then
// launcher.ini under $XDG_CONFIG_HOME and each of $XDG_CONFIG_DIRS.
#include "settings/settings_sources.h"

#include <cstdlib>

#include "platform/shell/bounded_file.h"
#include "platform/shell/shell_paths.h"

namespace settings {

std::optional<std::string> EnvironmentValue(const char* name) {
  // An unset variable gives nullopt, while one set to nothing gives an empty string, so a caller
  // can still tell the two apart.
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::vector<std::string> SettingsFilePlaces(const char* file) {
  std::vector<std::string> places;
  std::string user = shell::XdgFolder("XDG_CONFIG_HOME", ".config");
  // Without this test an empty folder would turn into a path at the root, "/" followed by the file
  // name. The user's place goes in before the system's, so a caller that takes the first match
  // prefers it.
  if (!user.empty()) places.push_back(user + "/" + file);
  for (const std::string& folder : shell::XdgFolderList("XDG_CONFIG_DIRS", "/etc/xdg"))
    places.push_back(folder + "/" + file);
  return places;
}

FileBytes ReadSettingsFile(const std::string& path, std::size_t largest) {
  shell::BoundedFile file = shell::ReadBoundedFile(path, largest);
  using Result = shell::BoundedFile::Result;
  // Only Missing and Read are mapped by name; every other result counts as Refused.
  return {file.result == Result::Missing ? FileBytes::Result::Missing
          : file.result == Result::Read  ? FileBytes::Result::Read
                                         : FileBytes::Result::Refused,
          std::move(file.bytes), std::move(file.why)};
}

}  // namespace settings
