// ShellExecuteA: the Start pin of a link, or the user's default handler for
// a URL or file as the desktop's own file associations name it (GIO: the
// desktop's mime handlers, or the portal inside a sandbox), never a shell.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/shell/shell.h"
#include "platform/shell/shell_desktop.h"
#include "platform/shell/start_pin.h"

#include <gio/gio.h>

namespace shell {
namespace {

constexpr int kSuccess = 42;  // anything above 32 means success

// The handler is started with our own environment, as the user gave it.
class GioDesktop final : public ShellDesktop {
 public:
  int OpenUri(const std::string& uri) override {
    GError* error = nullptr;
    bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error) != FALSE;
    if (error) g_error_free(error);
    return launched ? kSuccess : SE_ERR_NOASSOC;
  }
  int PinToStart(const std::string& linkPath) override { return shell::PinToStart(linkPath); }
};

ShellDesktop* installed = nullptr;

ShellDesktop& Desktop() { return installed ? *installed : DefaultShellDesktop(); }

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

int Open(const std::string& file, const std::string& directory) {
  if (IsUrl(file)) return Desktop().OpenUri(file);
  std::string path = FileSystemPath(file);
  if (path[0] != '/') {
    std::string base = directory.empty() ? std::string() : FileSystemPath(directory);
    if (base.empty()) {
      char cwd[4096];
      if (!getcwd(cwd, sizeof cwd)) return SE_ERR_FNF;
      base = cwd;
    }
    // Absolute: a file URI names one file, whatever our working folder.
    path = base + "/" + path;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return SE_ERR_FNF;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return SE_ERR_FNF;
  int result = Desktop().OpenUri(uri);
  g_free(uri);
  return result;
}

int Execute(const std::string& verb, const std::string& file, const std::string& directory) {
  if (file.empty()) return SE_ERR_FNF;
  if (EqualsIgnoringCase(verb, "StartPin")) return Desktop().PinToStart(file);
  if (verb.empty() || EqualsIgnoringCase(verb, "open") || EqualsIgnoringCase(verb, "explore"))
    return Open(file, directory);
  return SE_ERR_NOASSOC;  // a verb with no handler here, such as "print"
}

}  // namespace

ShellDesktop& DefaultShellDesktop() {
  static GioDesktop desktop;
  return desktop;
}

void InstallShellDesktop(ShellDesktop* desktop) { installed = desktop; }

}  // namespace shell

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR directory, INT) {
  std::string verbText = verb ? verb : "";
  std::string fileText = file ? file : "";
  int result = shell::Execute(verbText, fileText, directory ? directory : "");
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(result));
}
