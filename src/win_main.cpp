// The program's entry on Windows: the Windows it needs, the browser's
// apartment, then the framework.
#include "browser/engine/engine.h"
#include "platform/framework/afx_winapp.h"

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

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  if (!TakesUtf8CodePage()) {
    SayWhichWindowsIsNeeded();
    return 1;
  }
  // The browser control lives in the GUI thread's single-threaded apartment.
  HRESULT ole = ::OleInitialize(nullptr);
  // The views' browser control is not built yet: their place shows the artwork.
  browser::SetEngineFactory([](HWND, browser::EngineEvents*) -> std::unique_ptr<browser::Engine> { return nullptr; });
  int result = AfxWinMain(commandLine);
  if (SUCCEEDED(ole)) ::OleUninitialize();
  return result;
}
