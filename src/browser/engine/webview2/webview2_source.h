// How a view's WebView2 engine comes (the deferred engine's source): the one
// shared environment, then the view's controller, both made asynchronously.
// Where WebView2 cannot make this view, the legacy control takes it, and the
// log says why once for the process.
#pragma once

#include <wrl/client.h>

#include <functional>
#include <memory>
#include <string>

#include "browser/engine/deferred_engine.h"
#include "browser/engine/webview2/shared_environment.h"

namespace browser::webview2 {

struct SourceSetup {
  SharedEnvironment* environment = nullptr;
  std::function<void(const std::string& url)> openOutside;
  // The legacy control's engine, for a view WebView2 cannot make.
  EngineFactory fallback;
};

class WebView2Source final : public EngineSource {
 public:
  WebView2Source(HWND pane, SourceSetup setup);
  ~WebView2Source() override;
  WebView2Source(const WebView2Source&) = delete;
  WebView2Source& operator=(const WebView2Source&) = delete;

  // WebView2's windows are children of the pane: no holder of ours.
  host::NativeChild* Holder() override { return nullptr; }
  void WhenReady(std::function<void(bool made)> ready) override;
  std::unique_ptr<Engine> Create(HWND pane, EngineEvents* events) override;
  // Never asked: the legacy control stands in where WebView2 cannot.
  void ShowMissing() override {}

 private:
  // Makes a controller for the pane; `done` gets it, or null and why.
  void MakeController(std::function<void(ICoreWebView2Controller*, const std::string& why)> done);
  std::unique_ptr<Engine> FallBack(HWND pane, EngineEvents* events, const std::string& why);

  HWND pane_;
  SourceSetup setup_;
  int environmentWait_ = 0;
  Microsoft::WRL::ComPtr<ICoreWebView2Controller> controller_;
  Microsoft::WRL::ComPtr<ICoreWebView2Environment> environment_;  // the one the controller came from
  std::string why_;  // why there is no controller
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace browser::webview2
