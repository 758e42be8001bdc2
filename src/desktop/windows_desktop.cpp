// The Windows desktop: the platform itself shows the windows and keeps the
// URL cache; the views' engine, in the GUI thread's single-threaded
// apartment, is WebView2 where the loader beside the program finds its
// runtime, else the platform's legacy WebBrowser control (always the control
// where launcher.ini asks for it). One line says which runs and why.
#include <memory>

#include "browser/engine/browser_control/control_factory.h"
#include "log/player_log.h"
#include "browser/engine/webview2/engine_choice.h"
#include "browser/engine/webview2/runtime_loader.h"
#include "browser/engine/webview2/webview2_factory.h"
#include "desktop/desktop.h"
#include "win32/windows_api.h"

namespace {

// The legacy control as WebView2's fallback: its edge mode is asked for as
// the first such view is made.
std::unique_ptr<browser::Engine> CreateFallbackEngine(HWND pane, browser::EngineEvents* events) {
  static bool prepared = false;
  if (!prepared) {
    prepared = true;
    browser::control::PrepareControl();
  }
  return browser::control::CreateEngine(pane, events);
}

void InstallBrowserEngine() {
  using namespace browser::webview2;
  EngineSetting setting = ReadEngineSetting();
  RuntimeProbe probe;
  if (setting != EngineSetting::Legacy) probe = ProbeRuntime(ProgramFolder());
  EngineChoice choice = ChooseEngine(setting, probe.version, probe.why);
  SayToPlayerLog(choice.line);
  if (choice.webView2 && probe.loader) {
    PrepareWebView2(*probe.loader, &CreateFallbackEngine, &browser::control::OpenOnDesktop);
    browser::SetEngineFactory(&browser::webview2::CreateEngine);
    browser::SetEngineCacheClearer(&browser::webview2::ClearCache);
    return;
  }
  browser::control::PrepareControl();
  browser::SetEngineFactory(&browser::control::CreateEngine);
}

class WindowsDesktop final : public InstalledDesktop {
 public:
  WindowsDesktop() : ole_(::OleInitialize(nullptr)) { InstallBrowserEngine(); }
  ~WindowsDesktop() override {
    browser::SetEngineCacheClearer(nullptr);
    browser::SetEngineFactory(nullptr);
    if (SUCCEEDED(ole_)) ::OleUninitialize();
  }
  WindowsDesktop(const WindowsDesktop&) = delete;
  WindowsDesktop& operator=(const WindowsDesktop&) = delete;

 private:
  HRESULT ole_;
};

}  // namespace

std::unique_ptr<InstalledDesktop> InstallDesktop(int*, char***) { return std::make_unique<WindowsDesktop>(); }
