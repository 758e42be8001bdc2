// The Start menu of this desktop is the applications menu: a freedesktop
// desktop entry per pinned link, with the module's icon as a PNG beside it.
#include "platform/shell/start_pin.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/shell/application_entry.h"
#include "platform/shell/replace_file.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_link.h"
#include "platform/shell/shell_paths.h"

namespace shell {

namespace {

constexpr int kSuccess = 42;


struct LinkContents {
  std::string target;
  std::string arguments;
};

int LoadLink(const std::string& linkPath, LinkContents* out) {
  IUnknown* object = NewShellLink();
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  object->QueryInterface(IID_IShellLinkA, reinterpret_cast<void**>(&link));
  HRESULT hr = object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  object->Release();
  int result = SE_ERR_NOASSOC;
  if (SUCCEEDED(hr)) {
    std::u16string wide;
    int n = MultiByteToWideChar(CP_UTF8, 0, linkPath.c_str(), -1, nullptr, 0);
    wide.resize(static_cast<std::size_t>(std::max(n, 1)));
    MultiByteToWideChar(CP_UTF8, 0, linkPath.c_str(), -1, wide.data(), n);
    if (SUCCEEDED(file->Load(wide.c_str(), 0))) {
      std::vector<char> buffer(1 << 16);
      link->GetPath(buffer.data(), static_cast<int>(buffer.size()), nullptr, 0);
      out->target = buffer.data();
      link->GetArguments(buffer.data(), static_cast<int>(buffer.size()));
      out->arguments = buffer.data();
      result = out->target.empty() ? SE_ERR_NOASSOC : kSuccess;
    }
    file->Release();
  }
  link->Release();
  return result;
}

}  // namespace

int PinToStart(const std::string& linkPath) {
  std::string path = FileSystemPath(linkPath);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return SE_ERR_FNF;
  std::string base = path.substr(path.find_last_of('/') + 1);
  static constexpr char kExtension[] = ".lnk";
  std::size_t stemLength = base.size() >= 4 ? base.size() - 4 : 0;
  std::string extension = base.substr(stemLength);
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (base.size() <= 4 || extension != kExtension) return SE_ERR_NOASSOC;
  std::string name = base.substr(0, stemLength);

  LinkContents link;
  if (int result = LoadLink(linkPath, &link); result != kSuccess) return result;
  std::string exec = DesktopEntryExec(FileSystemPath(link.target), SplitCommandLine(link.arguments));
  if (ApplicationEntry(name, exec, {}).empty()) return SE_ERR_NOASSOC;

  std::string id = DesktopFileId(name);
  std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
  if (data.empty() || !MakeFolders(data + "/applications")) return SE_ERR_ACCESSDENIED;
  std::string entry = ApplicationEntry(name, exec, WriteModuleIcon(id));
  if (!ReplaceFileContents(data + "/applications/" + id + ".desktop", entry)) return SE_ERR_ACCESSDENIED;
  return kSuccess;
}

}  // namespace shell
