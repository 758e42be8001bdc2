// The engine a view gets at once where WebView2 runs: the shared environment
// and then the view's controller are made asynchronously, and until they are
// there it holds what the view asks for; then it hands every call to the
// WebView2 engine. Where WebView2 cannot make this view, the legacy control
// takes it, and the log says why.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "browser/engine/engine.h"
#include "browser/engine/page_rules/reload_budget.h"
#include "browser/engine/webview2/shared_environment.h"
#include "browser/engine/webview2/webview2_engine.h"

namespace browser::webview2 {

class DeferredWebView2Engine final : public Engine {
 public:
  struct Setup {
    SharedEnvironment* environment = nullptr;
    std::function<void(const std::string& url)> openOutside;
    // The legacy control's engine, for a view WebView2 cannot make.
    EngineFactory fallback;
  };
  DeferredWebView2Engine(HWND pane, EngineEvents* events, Setup setup);
  ~DeferredWebView2Engine() override;
  DeferredWebView2Engine(const DeferredWebView2Engine&) = delete;
  DeferredWebView2Engine& operator=(const DeferredWebView2Engine&) = delete;

  void Navigate(const std::string& url) override;
  void Stop() override;
  void Reload() override;
  void SetSilent(bool silent) override;
  bool Silent() const override { return silent_; }
  bool Busy() const override { return engine_ ? engine_->Busy() : !pendingUrl_.empty(); }
  std::string LocationUrl() const override { return engine_ ? engine_->LocationUrl() : std::string(); }
  DocumentKind TopDocument() const override { return engine_ ? engine_->TopDocument() : DocumentKind::None; }
  BodyKind TopBody() const override { return engine_ ? engine_->TopBody() : BodyKind::None; }
  bool SetBodyAttribute(const std::string& name, const std::string& value) override;
  bool SetBodyStyle(const std::string& property, const std::string& value) override;
  host::NativeChild* Widget() override { return engine_ ? engine_->Widget() : nullptr; }
  bool PreTranslateInput(MSG* msg) override { return engine_ && engine_->PreTranslateInput(msg); }
  void SetPageScale(double scale) override;
  void Disconnect() override;

  // What runs the view now: none yet, WebView2, or the legacy control.
  enum class Running { None, WebView2, Legacy };
  Running Runs() const { return running_; }

 private:
  void Begin();
  void EnvironmentReady(ICoreWebView2Environment* environment, const std::string& why);
  void ControllerReady(HRESULT result, ICoreWebView2Controller* controller);
  void Realize(std::unique_ptr<Engine> engine);
  void FallBack(const std::string& why);
  void BrowserEnded();

  HWND pane_;
  EngineEvents* events_;
  Setup setup_;
  int environmentWait_ = 0;
  std::unique_ptr<Engine> engine_;
  Running running_ = Running::None;
  std::string pendingUrl_;
  std::string lastUrl_;  // what the view asked for last, for a new browser process
  bool silent_ = false;
  std::optional<double> scale_;
  page_rules::ReloadBudget restarts_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace browser::webview2
