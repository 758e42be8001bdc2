// The platform's WebBrowser control itself, in place in a pane: created,
// given its site, activated and advised of its events, and taken down again.
#pragma once

#include <exdisp.h>
#include <wrl/client.h>

#include <memory>

#include "browser/engine/browser_control/browser_events_sink.h"
#include "browser/engine/browser_control/control.h"
#include "browser/engine/browser_control/control_site.h"

namespace browser::control {

class HostedControl final : public Control {
 public:
  // Null when the platform has no control to give (reported on stderr).
  static std::unique_ptr<Control> Create(HWND pane, ControlEvents& events, SiteOwner& owner);
  ~HostedControl() override;
  HostedControl(const HostedControl&) = delete;
  HostedControl& operator=(const HostedControl&) = delete;

  void Navigate(const std::string& url) override;
  void Stop() override;
  void SetSilent(bool silent) override;
  void Zoom(int percent) override;
  bool Busy() const override;
  std::string LocationUrl() const override;
  IDispatch* Document() const override;
  bool IsTopWindow(IDispatch* window) const override;
  void Place(const RECT& rect) override;
  bool TranslateKey(MSG* msg) override;
  bool ShowsPages() const override;

 private:
  HostedControl() = default;

  Microsoft::WRL::ComPtr<IOleObject> object_;
  Microsoft::WRL::ComPtr<IWebBrowser2> browser_;
  Microsoft::WRL::ComPtr<IUnknown> identity_;  // the control's own IUnknown, to tell its top page from frames
  Microsoft::WRL::ComPtr<ControlSite> site_;
  Microsoft::WRL::ComPtr<BrowserEventsSink> sink_;
  Microsoft::WRL::ComPtr<IConnectionPoint> events_;
  DWORD cookie_ = 0;
};

}  // namespace browser::control
