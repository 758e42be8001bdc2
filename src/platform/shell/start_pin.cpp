// The Start menu of this desktop is the applications menu: a freedesktop
// desktop entry per pinned link, with the module's icon as a PNG beside it.
#include "platform/shell/start_pin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/shell/application_entry.h"
#include "platform/shell/bounded_file.h"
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

bool InSystemDataFolders(const std::string& relative) {
  struct stat info {};
  for (const std::string& folder : XdgFolderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    if (stat((folder + "/" + relative).c_str(), &info) == 0 && S_ISREG(info.st_mode)) return true;
  return false;
}

// Removes the regular file at `path` when it holds exactly `text`.
void RemoveIfExactly(const std::string& path, const std::string& text) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) != text.size())
    return;
  BoundedFile found = ReadBoundedFile(path, text.size());
  if (found.result == BoundedFile::Result::Read && found.bytes == text) unlink(path.c_str());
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
  std::string exec = LinkExec(link.target, link.arguments);
  std::string id = DesktopFileId(name);
  std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
  std::string entryPath = data + "/applications/" + id + ".desktop";
  std::string iconPath = data + "/icons/" + id + ".png";
  // A packaged entry of that id is the pin already: one of the user's would
  // hide it (its translations, keywords, themed icon) and outlive the
  // package. An entry of ours from before the package goes; one the user
  // changed (a menu editor writes there) stays.
  if (InSystemDataFolders("applications/" + id + ".desktop")) {
    if (!data.empty() && !exec.empty()) RemoveIfExactly(entryPath, ApplicationEntry(name, exec, iconPath));
    return kSuccess;
  }
  if (ApplicationEntry(name, exec, {}).empty()) return SE_ERR_NOASSOC;

  if (data.empty() || !MakeFolders(data + "/applications")) return SE_ERR_ACCESSDENIED;
  std::string entry = ApplicationEntry(name, exec, WriteModuleIcon(id));
  if (!ReplaceFileContents(entryPath, entry)) return SE_ERR_ACCESSDENIED;
  return kSuccess;
}

}  // namespace shell
