// The settings' sources as a Linux desktop keeps them: the environment, then
// launcher.ini under $XDG_CONFIG_HOME and each of $XDG_CONFIG_DIRS.
#include "settings/settings_sources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/shell/shell_paths.h"

namespace settings {

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::vector<std::string> SettingsFilePlaces(const char* file) {
  std::vector<std::string> places;
  std::string user = shell::XdgFolder("XDG_CONFIG_HOME", ".config");
  if (!user.empty()) places.push_back(user + "/" + file);
  for (const std::string& folder : shell::XdgFolderList("XDG_CONFIG_DIRS", "/etc/xdg"))
    places.push_back(folder + "/" + file);
  return places;
}

FileBytes ReadSettingsFile(const std::string& path, std::size_t largest) {
  FileBytes file;
  // Non-blocking: opening a FIFO must not wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) file = {FileBytes::Result::Refused, {}, std::strerror(errno)};
    return file;
  }
  struct stat info {};
  file.result = FileBytes::Result::Refused;
  if (fstat(fd, &info) != 0) {
    file.why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    file.why = "not a regular file";
  } else {
    // One byte past the limit tells a file that grew since fstat.
    file.bytes.resize(largest + 1);
    std::size_t length = 0;
    while (length < file.bytes.size()) {
      ssize_t n = read(fd, file.bytes.data() + length, file.bytes.size() - length);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        file.why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      length += static_cast<std::size_t>(n);
    }
    file.bytes.resize(length);
    if (file.why.empty() && (static_cast<std::uint64_t>(info.st_size) > largest || length > largest))
      file.why = "larger than " + std::to_string(largest / 1024) + " KiB, which no settings file is";
    else if (file.why.empty())
      file.result = FileBytes::Result::Read;
  }
  close(fd);
  if (file.result != FileBytes::Result::Read) file.bytes.clear();
  return file;
}

}  // namespace settings
