#include "win32/windows_version.h"

#include "win32/windows_api.h"

namespace win32 {

bool RunsOnThisWindows() {
  // A Windows that ignores the manifest's code page would show the texts garbled.
  if (::GetACP() == CP_UTF8) return true;
  ::MessageBoxW(nullptr,
                L"VelnariQuorleth 需要 Windows 10 1903 或更新的版本。\n"
                L"VelnariQuorleth needs Windows 10 version 1903 or later.",
                L"VelnariQuorleth", MB_OK | MB_ICONERROR);
  return false;
}

}  // namespace win32
