// The desktop folder is the XDG one: user-dirs.dirs names it, $HOME/Desktop
// otherwise.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/shell/bounded_file.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_paths.h"

namespace shell {

// Finds the user's folders from the environment and the account database, and answers the
// special-folder calls for the desktop alone. DesktopFolder takes the home folder, looks for
// user-dirs.dirs in the configuration folder and falls back to Desktop under home when that gives
// no usable line. The narrow entry point tests or creates the folder before it copies the path
// out, and the wide one calls the narrow one and converts its UTF-8 result. Nothing is cached, so
// a changed environment shows at the next call. Failure is an empty string or false inside, and
// FALSE at the entry points.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  // Relative values are to be ignored, as the base-directory rules say.
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/" + fallbackUnderHome;
}

std::vector<std::string> XdgFolderList(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::string list = value && *value ? value : fallback;
  std::vector<std::string> folders;
  std::size_t start = 0;
  // The inclusive bound lets the last piece end the loop by itself. "/a:b:/c" has 7 characters:
  // "/a" is kept, "b" is dropped as relative, "/c" is kept, and start becomes 8.
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string folder = list.substr(start, end - start);
    if (!folder.empty() && folder[0] == '/') folders.push_back(folder);
    start = end + 1;
  }
  return folders;
}

bool DesktopFromUserDirsText(std::string_view text, const std::string& home, std::string* out) {
  std::istringstream in{std::string(text)};
  std::string line;
  bool found = false;
  while (std::getline(in, line)) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#') continue;
    static constexpr char kKey[] = "XDG_DESKTOP_DIR";
    if (line.compare(i, sizeof kKey - 1, kKey) != 0) continue;
    i = line.find_first_not_of(" \t", i + sizeof kKey - 1);
    // A longer key that begins with the same 15 characters gets past the comparison above and is
    // turned away here, since the next character after blanks has to be the equals sign.
    if (i == std::string::npos || line[i] != '=') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line[i] != '"') continue;
    std::string value;
    bool closed = false;
    for (++i; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    // A NUL would cut the path short wherever it is used as a C string.
    if (!closed || value.find('\0') != std::string::npos) continue;
    std::string path;
    // $HOME counts only as a whole path component: with home /home/u, "$HOME/Desk" gives
    // /home/u/Desk, while "$HOMEwork" is skipped.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      path = home + value.substr(5);
    } else if (!value.empty() && value[0] == '/') {
      path = value;
    } else {
      continue;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    *out = path;
    found = true;  // the last valid line wins, as the shell's reading of the file would
  }
  return found;
}

namespace {

// xdg-user-dirs writes a few lines; another program may have put anything
// there (a FIFO, a link to a device): that is refused, with a line, and the
// desktop is then the default one.
constexpr std::size_t kLargestUserDirsFile = 64 * 1024;

bool DesktopFromUserDirs(const std::string& home, std::string* out) {
  std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
  std::string text;
  if (config.empty() || !ReadFileOrSayWhy(config + "/user-dirs.dirs", kLargestUserDirsFile, &text)) return false;
  return DesktopFromUserDirsText(text, home, out);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolders(const std::string& path) {
  // Starting at 1 keeps the leading slash from giving an empty prefix. "/a/b" makes "/a" at i = 2
  // and "/a/b" at i = 4.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    std::string prefix = path.substr(0, i);
    if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir reports for a plain file, so the last word is whether the full path
  // really is a folder.
  return IsFolder(path);
}

}  // namespace

std::string DesktopFolder() {
  std::string home = HomeFolder();
  if (home.empty()) return {};
  std::string desktop;
  if (!DesktopFromUserDirs(home, &desktop)) desktop = home + "/Desktop";
  return desktop;
}

}  // namespace shell

BOOL SHGetSpecialFolderPathA(HWND, LPSTR path, int csidl, BOOL create) {
  if (!path) return FALSE;
  if (csidl != CSIDL_DESKTOPDIRECTORY && csidl != CSIDL_DESKTOP) return FALSE;
  std::string desktop = shell::DesktopFolder();
  // MAX_PATH counts the terminating NUL, so a path of exactly that length is refused.
  if (desktop.empty() || desktop.size() >= MAX_PATH) return FALSE;
  if (!(create ? shell::MakeFolders(desktop) : shell::IsFolder(desktop))) return FALSE;
  std::memcpy(path, desktop.c_str(), desktop.size() + 1);
  return TRUE;
}

BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create) {
  if (!path) return FALSE;
  char narrow[MAX_PATH];
  if (!SHGetSpecialFolderPathA(owner, narrow, csidl, create)) return FALSE;
  // Measuring first, terminator included, leaves the caller's buffer untouched when the path is
  // not valid UTF-8 or does not fit.
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, narrow, -1, nullptr, 0);
  if (length <= 0 || length > MAX_PATH) return FALSE;
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, narrow, -1, path, MAX_PATH) > 0;
}
