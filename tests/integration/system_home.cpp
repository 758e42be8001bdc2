/*
 * Asks the shell for the desktop folder and reads a shortcut back through COM; a failed shell or
 * COM call gives an empty path or no value.
 */
#include "system_home.h"

#include "platform/com/com.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

namespace system_test {

std::filesystem::path DesktopFolder() {
  char path[MAX_PATH] = {};
  // FALSE keeps the shell from creating a missing desktop; the empty path then tells
  // RemoveShortcut there is nothing to remove.
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return {};
  return std::filesystem::path(path);
}

std::optional<ShortcutTarget> ReadShortcut(const std::filesystem::path& file) {
  std::optional<ShortcutTarget> target;
  // Only a successful CoInitialize, S_FALSE included, is balanced by CoUninitialize, so a failure
  // leaves before it.
  if (FAILED(CoInitialize(nullptr))) return target;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
      std::string name = file.string();
      WCHAR wide[MAX_PATH] = {};
      MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide, MAX_PATH);
      char path[MAX_PATH] = {}, arguments[MAX_PATH] = {};
      if (SUCCEEDED(persist->Load(wide, 0)) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)) &&
          SUCCEEDED(link->GetArguments(arguments, MAX_PATH)))
        target = ShortcutTarget{path, arguments};
      persist->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return target;
}

}  // namespace system_test
