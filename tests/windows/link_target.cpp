// Prints a shell link's target and arguments as the platform's shell reads
// them back, one line each in UTF-8, whatever the system's code page: what
// opening the link would start.
//   link_target.exe LINK
#include <shobjidl.h>
#include <shlguid.h>

#include <string>

#include "win32/windows_api.h"

namespace {

void Say(const wchar_t* text) {
  int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string line(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, line.data(), n, nullptr, nullptr);
  line += '\n';
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!argv || count != 2) return 2;
  if (FAILED(::CoInitialize(nullptr))) return 1;
  int status = 1;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t target[MAX_PATH] = {}, arguments[MAX_PATH] = {};
      if (SUCCEEDED(file->Load(argv[1], STGM_READ)) && SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
          SUCCEEDED(link->GetArguments(arguments, MAX_PATH))) {
        Say(target);
        Say(arguments);
        status = 0;
      }
      file->Release();
    }
    link->Release();
  }
  ::CoUninitialize();
  ::LocalFree(argv);
  return status;
}
