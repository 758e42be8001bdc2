/*
 * Starts the application object and pumps its messages. The CWinApp constructor registers the
 * object, and AfxWinMain finds it, fills in the command line and name, and calls InitInstance,
 * then Run or, on failure, ExitInstance. Each message is offered to AfxPreTranslateMessage before
 * normal dispatch.
 */
#include "framework/afx_winapp.h"

#include <string>

#include "framework/afx_temp_maps.h"
#include "platform/kernel/kernel.h"

namespace {

CWinApp*& TheApp() {
  // A local static is ready even for a global CWinApp constructed before main.
  static CWinApp* app = nullptr;
  return app;
}

// Without an application title the name comes from the executable's file name.
std::string& AppName() {
  static std::string name;
  return name;
}

int& PumpDepth() {
  static int depth = 0;
  return depth;
}

}  // namespace

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) { TheApp() = this; }

CWinApp::~CWinApp() {
  // Destroying an object that is no longer the registered one leaves the newer one in place.
  if (TheApp() == this) TheApp() = nullptr;
}

const MessageMap& CWinApp::ThisMessageMap() {
  static const MessageMap map{&CCmdTarget::ThisMessageMap(), {message_map::Command(ID_HELP, &CWinApp::OnHelp)}};
  return map;
}

int CWinThread::Run() {
  while (AfxPumpMessage()) {
  }
  return ExitInstance();
}

CWinApp* AfxGetApp() { return TheApp(); }

CWnd* AfxGetMainWnd() { return TheApp() ? TheApp()->m_pMainWnd : nullptr; }

int AfxWinMain(LPCSTR commandLine) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  app->m_lpCmdLine = commandLine ? commandLine : "";
  if (!app->m_pszAppName) {
    char path[260];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string full(path, n);
    std::size_t slash = full.find_last_of('/');
    // "/opt/demo" gives "demo".
    AppName() = slash == std::string::npos ? full : full.substr(slash + 1);
    // m_pszAppName only points at the text, so the string must be the lasting one in AppName.
    app->m_pszAppName = AppName().c_str();
  }
  int result = 0;
  if (app->InitInstance())
    result = app->Run();
  else
    result = app->ExitInstance();
  return result;
}

BOOL AfxPreTranslateMessage(MSG* msg) {
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->m_pMainWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg)) return TRUE;
  // A modeless window's last chance goes through the main window.
  if (main && main->m_hWnd && msg->hwnd) {
    HWND top = ::GetAncestor(msg->hwnd, GA_ROOT);
    if (top != main->m_hWnd) return main->PreTranslateMessage(msg);
  }
  return FALSE;
}

bool AfxPumpMessage() {
  MSG msg;
  // Zero means WM_QUIT, which ends the calling loop.
  if (!::GetMessageA(&msg, nullptr, 0, 0)) return false;
  ++PumpDepth();
  if (!AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  --PumpDepth();
  // A modal loop inside a handler goes from depth 1 to 2 and back to 1, so the wrappers that the
  // outer handler may still use survive until its own pump reaches 0.
  if (PumpDepth() == 0) AfxUnlockTempMaps();
  return true;
}
