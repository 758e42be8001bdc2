// Helpers for the shell tests: a throw-away home per test, reading files,
// and running lnkinfo with an argument vector.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace shell_test {

// HOME points at a fresh folder, the user's XDG variables are unset and the
// system's data folders are an empty one of its own (so a packaged entry of
// this machine's counts for nothing); all undone at the end, so nothing
// touches the real desktop or menu.
class ScopedHome {
 public:
  ScopedHome() {
    char pattern[] = "/tmp/shell-home-XXXXXX";
    root_ = mkdtemp(pattern);
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ + "/system-data").c_str(), 1);
  }
  ~ScopedHome() {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i]) setenv(kVariables[i], saved_[i]->c_str(), 1);
      else unsetenv(kVariables[i]);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

  const std::string& path() const { return root_; }
  std::string MakeFolder(const std::string& relative) const {
    std::string full = root_ + "/" + relative;
    std::filesystem::create_directories(full);
    return full;
  }
  std::string Desktop() const { return MakeFolder("Desktop"); }

 private:
  static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
  std::string root_;
  std::vector<std::optional<std::string>> saved_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct RunResult {
  bool started = false;
  int status = -1;
  std::string output;  // standard output and error together
};

inline RunResult Run(const std::vector<std::string>& argv) {
  RunResult result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  result.started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  if (result.started) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return result;
}

inline bool HaveTool(const char* name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (access((std::string(dir) + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}
inline bool HaveLnkInfo() { return HaveTool("lnkinfo"); }

// desktop-file-validate's complaints about a desktop entry: empty when it
// passes. Without the tool (scripts/bootstrap installs it) it passes only
// outside CI.
inline std::string DesktopEntryProblems(const std::string& path) {
  if (!HaveTool("desktop-file-validate")) {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true" ? "desktop-file-validate is not installed" : "";
  }
  RunResult run = Run({"desktop-file-validate", path});
  return run.status == 0 && run.output.empty() ? "" : "status " + std::to_string(run.status) + ": " + run.output;
}

// What lnkinfo reports of a link: the value after "<label>:" on its line.
struct LnkInfoReport {
  int status = -1;
  std::string text;
  std::optional<std::string> Value(const std::string& label) const {
    std::size_t at = text.find("\t" + label);
    if (at == std::string::npos) return std::nullopt;
    std::size_t colon = text.find(':', at);
    std::size_t end = text.find('\n', colon);
    std::size_t start = text.find_first_not_of(" \t", colon + 1);
    if (start > end) return std::string();
    return text.substr(start, end - start);
  }
};

inline LnkInfoReport LnkInfo(const std::string& path) {
  RunResult run = Run({"lnkinfo", path});
  return {run.status, run.output};
}

}  // namespace shell_test
