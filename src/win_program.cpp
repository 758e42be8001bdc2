#include "win_program.h"

#include "platform/framework/afx_winapp.h"

namespace win32 {
namespace {

// The system's texts are UTF-8 through the A calls: a Windows that ignores
// the manifest's UTF-8 code page would show them garbled.
bool TakesUtf8CodePage() { return ::GetACP() == CP_UTF8; }

void SayWhichWindowsIsNeeded() {
  ::MessageBoxW(nullptr,
                L"VelnariQuorleth 需要 Windows 10 1903 或更新的版本。\n"
                L"VelnariQuorleth needs Windows 10 version 1903 or later.",
                L"VelnariQuorleth", MB_OK | MB_ICONERROR);
}

}  // namespace

int RunProgram(LPSTR commandLine) {
  if (!TakesUtf8CodePage()) {
    SayWhichWindowsIsNeeded();
    return 1;
  }
  // The browser control lives in the GUI thread's single-threaded apartment.
  HRESULT ole = ::OleInitialize(nullptr);
  int result = AfxWinMain(commandLine);
  if (SUCCEEDED(ole)) ::OleUninitialize();
  return result;
}

}  // namespace win32
