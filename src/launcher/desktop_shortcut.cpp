#include "launcher/desktop_shortcut.h"

#include "app/display_name.h"
#include "platform/com/com.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "platform/shell/crt_string.h"
#include "platform/shell/shell.h"

void CreateDesktopShortcut() {
  if (FAILED(CoInitialize(nullptr))) return;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    char exePath[MAX_PATH] = {};
    DWORD exeLength = GetModuleFileNameA(GetModuleHandleA(nullptr), exePath, MAX_PATH);
    // A program path cut short at MAX_PATH would name another file.
    bool exeFits = exeLength > 0 && exeLength < MAX_PATH;
    link->SetPath(exePath);
    link->SetArguments("cc");
    IPersistFile* persistFile = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persistFile)))) {
      char linkPath[MAX_PATH] = {};
      // Without a desktop, or past MAX_PATH, there is nothing sound to save or pin.
      bool composed = exeFits && SHGetSpecialFolderPathA(nullptr, linkPath, CSIDL_DESKTOPDIRECTORY, FALSE) &&
                      strcat_s(linkPath, MAX_PATH, "\\") == 0 && strcat_s(linkPath, MAX_PATH, kAppDisplayName) == 0 &&
                      strcat_s(linkPath, MAX_PATH, ".lnk") == 0;
      if (composed) {
        WCHAR widePath[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, linkPath, -1, widePath, MAX_PATH);
        persistFile->Save(widePath, FALSE);
      }
      persistFile->Release();
      if (composed) ShellExecuteA(nullptr, "StartPin", linkPath, nullptr, nullptr, SW_SHOW);
    }
    link->Release();
  }
  CoUninitialize();
}
