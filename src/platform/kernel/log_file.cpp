// The player's log on a Linux desktop: $XDG_STATE_HOME/velnariquorleth/
// launcher.log, the place the base-directory rules give for state worth
// keeping across starts (logs), ~/.local/state by default.
#include "log/log_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace player_log::platform {
namespace {

std::atomic<int> openFile{-1};

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

// Each missing folder of `path` made for the user alone.
bool MakeFolders(const std::string& path) {
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    if (mkdir(path.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string LogFilePath() {
  std::string state;
  // Relative values are to be ignored, as the base-directory rules say.
  if (const char* value = std::getenv("XDG_STATE_HOME"); value && value[0] == '/') {
    state = value;
  } else {
    std::string home = Home();
    if (home.empty()) return {};
    state = home + "/.local/state";
  }
  std::string folder = state + "/velnariquorleth";
  return MakeFolders(folder) ? folder + "/launcher.log" : std::string();
}

bool Open(const std::string& path) {
  Close();
  // Never through a planted link, never waiting on a FIFO.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  openFile = fd;
  return true;
}

void Close() {
  int fd = openFile.exchange(-1);
  if (fd >= 0) close(fd);
}

std::uint64_t Size() {
  struct stat info {};
  int fd = openFile;
  return fd >= 0 && fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

void AppendToFile(const char* bytes, std::size_t length) {
  if (int fd = openFile; fd >= 0) WriteAll(fd, bytes, length);
}

void WriteToStandardError(const char* bytes, std::size_t length) { WriteAll(STDERR_FILENO, bytes, length); }

bool Replace(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

std::int64_t NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace player_log::platform
