// The Windows desktop: the platform itself shows the windows and keeps the
// URL cache; the views' engine is the platform's WebBrowser control, in the
// GUI thread's single-threaded apartment.
#include <memory>

#include "browser/engine/browser_control/control_factory.h"
#include "desktop/desktop.h"
#include "win32/windows_api.h"

namespace {

class WindowsDesktop final : public InstalledDesktop {
 public:
  WindowsDesktop() : ole_(::OleInitialize(nullptr)) {
    browser::control::PrepareControl();
    browser::SetEngineFactory(&browser::control::CreateEngine);
  }
  ~WindowsDesktop() override {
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
