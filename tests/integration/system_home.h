// The player's home for one test, and the shell's view of it (in a source of
// its own: on Windows the shell's header and the browser's interfaces clash).
// On Linux a fresh folder that HOME and the
// XDG folders name, with a desktop in it; on Windows the run's own profile
// (Wine's desktop folder is HOME/Desktop of tests/windows/run-under-wine),
// with no shortcut of the program on its desktop before or after the test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <optional>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace system_test {

// The desktop folder as the shell names it to the program.
std::filesystem::path DesktopFolder();

// What a shortcut starts, read back through the shell's own link object.
struct ShortcutTarget {
  std::string path;
  std::string arguments;
};
std::optional<ShortcutTarget> ReadShortcut(const std::filesystem::path& file);

class TestHome {
 public:
  TestHome() {
#ifndef _WIN32
    path_ = std::filesystem::temp_directory_path() /
            ("vq-home-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(path_ / "Desktop");
    setenv("HOME", path_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path_ / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (path_ / ".local/share").c_str(), 1);
    // A packaged entry of this machine's must not decide the menu's.
    setenv("XDG_DATA_DIRS", (path_ / "system-data").c_str(), 1);
#endif
    RemoveShortcut();
  }
  ~TestHome() {
    RemoveShortcut();
#ifndef _WIN32
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
#endif
  }
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  // The program's desktop shortcut, where the shell puts it.
  std::filesystem::path Shortcut() const { return DesktopFolder() / "VelnariQuorleth.lnk"; }
#ifndef _WIN32
  const std::filesystem::path& path() const { return path_; }
#endif

 private:
  void RemoveShortcut() const {
    std::error_code ignored;
    if (!DesktopFolder().empty()) std::filesystem::remove(Shortcut(), ignored);
  }

#ifndef _WIN32
  std::filesystem::path path_;
  static inline int counter_ = 0;
#endif
};

}  // namespace system_test
