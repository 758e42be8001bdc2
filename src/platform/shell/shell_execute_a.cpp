// ShellExecuteA: the Start pin of a link, or the user's default handler by
// xdg-open, started with an argument vector and never through a shell.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/shell/shell.h"
#include "platform/shell/start_pin.h"

extern char** environ;

namespace shell {
namespace {

constexpr int kSuccess = 42;  // anything above 32 means success
constexpr std::size_t kCallsKept = 64;

std::mutex callsMutex;
std::vector<testing::ShellExecuteCall> calls;
std::vector<std::vector<std::string>>* spawnSink = nullptr;

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  std::size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "scheme:" with a scheme of two or more characters; one letter is a drive.
bool IsUrl(const std::string& text) {
  std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

int Spawn(const std::vector<std::string>& argv) {
  if (spawnSink) {
    spawnSink->push_back(argv);
    return kSuccess;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return SE_ERR_NOASSOC;
  // The handler may outlive the call; reap it without blocking the caller.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return kSuccess;
}

int Open(const std::string& file, const std::string& directory) {
  if (IsUrl(file)) return Spawn({"xdg-open", file});
  std::string path = FileSystemPath(file);
  if (path[0] != '/') {
    std::string base = directory.empty() ? std::string() : FileSystemPath(directory);
    if (base.empty()) {
      char cwd[4096];
      if (!getcwd(cwd, sizeof cwd)) return SE_ERR_FNF;
      base = cwd;
    }
    // Absolute, so a name that starts with "-" never reads as an option.
    path = base + "/" + path;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return SE_ERR_FNF;
  return Spawn({"xdg-open", path});
}

int Execute(const std::string& verb, const std::string& file, const std::string& directory) {
  if (file.empty()) return SE_ERR_FNF;
  if (EqualsIgnoringCase(verb, "StartPin")) return PinToStart(file);
  if (verb.empty() || EqualsIgnoringCase(verb, "open") || EqualsIgnoringCase(verb, "explore"))
    return Open(file, directory);
  return SE_ERR_NOASSOC;  // a verb with no handler here, such as "print"
}

}  // namespace

namespace testing {
std::vector<ShellExecuteCall> TakeShellExecuteCalls() {
  std::lock_guard lock(callsMutex);
  return std::exchange(calls, {});
}
void RecordSpawnsInstead(std::vector<std::vector<std::string>>* sink) { spawnSink = sink; }
}  // namespace testing

}  // namespace shell

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR directory, INT) {
  std::string verbText = verb ? verb : "";
  std::string fileText = file ? file : "";
  int result = shell::Execute(verbText, fileText, directory ? directory : "");
  {
    std::lock_guard lock(shell::callsMutex);
    if (shell::calls.size() == shell::kCallsKept) shell::calls.erase(shell::calls.begin());
    shell::calls.push_back({verbText, fileText, result});
  }
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(result));
}
