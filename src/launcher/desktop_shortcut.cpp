#include "launcher/desktop_shortcut.h"

#include <string>

#include "platform/com/com.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "platform/shell/shell.h"
#include "shared/display_name.h"

namespace {

// Through the wide interface the link holds the exact path whatever the
// system's code page: through the narrow one a profile named in Chinese on
// a code page 936 system became another path.
using WideText = std::basic_string<WCHAR>;

WideText Wide(const char* utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n <= 1) return {};
  WideText out(static_cast<std::size_t>(n), 0);
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

std::string Utf8(const WCHAR* wide) {
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

// Appends within MAX_PATH characters and the terminator; false, with the
// path unchanged, when it would not fit.
bool Append(WCHAR (&path)[MAX_PATH], const WideText& tail) {
  std::size_t length = 0;
  while (length < MAX_PATH && path[length] != 0) ++length;
  if (length + tail.size() >= MAX_PATH) return false;
  tail.copy(path + length, tail.size());
  path[length + tail.size()] = 0;
  return true;
}

}  // namespace

void CreateDesktopShortcut() {
  if (FAILED(CoInitialize(nullptr))) return;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    WCHAR exePath[MAX_PATH] = {};
    DWORD exeLength = GetModuleFileNameW(GetModuleHandleA(nullptr), exePath, MAX_PATH);
    // A program path cut short at MAX_PATH would name another file.
    bool exeFits = exeLength > 0 && exeLength < MAX_PATH;
    link->SetPath(exePath);
    link->SetArguments(Wide("cc").c_str());
    IPersistFile* persistFile = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persistFile)))) {
      WCHAR linkPath[MAX_PATH] = {};
      // Without a desktop, or past MAX_PATH, there is nothing sound to save or pin.
      bool composed = exeFits && SHGetSpecialFolderPathW(nullptr, linkPath, CSIDL_DESKTOPDIRECTORY, FALSE) &&
                      Append(linkPath, Wide("\\")) && Append(linkPath, Wide(kAppDisplayName)) &&
                      Append(linkPath, Wide(".lnk"));
      if (composed) persistFile->Save(linkPath, FALSE);
      persistFile->Release();
      // The program's code page is UTF-8: the narrow call takes the same path.
      if (composed) ShellExecuteA(nullptr, "StartPin", Utf8(linkPath).c_str(), nullptr, nullptr, SW_SHOW);
    }
    link->Release();
  }
  CoUninitialize();
}
