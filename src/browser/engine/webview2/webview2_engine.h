// WebView2 behind the engine interface, over a controller that is ready: its
// events become the views' engine events (posted to the pane, as every
// engine's are), and the rules every engine follows (page_rules/) decide what
// a page may do. Pages run in the browser's own processes: one that crashes
// or hangs is loaded again within the reload budget.
#pragma once

#include <wrl/client.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browser/engine/engine.h"
#include "browser/engine/page_rules/fault_pages.h"
#include "browser/engine/page_rules/outside_openings.h"
#include "browser/engine/page_rules/reload_budget.h"
#include "browser/engine/webview2/subscriptions.h"
#include "browser/engine/webview2/webview2_sdk.h"

namespace browser::webview2 {

class WebView2Engine final : public Engine {
 public:
  struct Options {
    // How long the launcher's own page stays before the failed page is
    // tried again.
    UINT retryMs = page_rules::kRetrySeconds * 1000;
    // Where what a page may open outside goes: the player's browser or mail
    // program (ShellExecute), or a test's record.
    std::function<void(const std::string& url)> openOutside;
    // The browser process ended and took the controller with it: makes a
    // new one for the pane (asynchronously; null when it cannot).
    std::function<void(std::function<void(ICoreWebView2Controller*)> done)> remake;
  };

  // Null, with why, when the controller's view lacks an interface the rules
  // need (a runtime older than the oldest compatible one).
  static std::unique_ptr<WebView2Engine> Create(HWND pane, EngineEvents* events, ICoreWebView2Controller* controller,
                                                Options options, std::string* why);
  ~WebView2Engine() override;
  WebView2Engine(const WebView2Engine&) = delete;
  WebView2Engine& operator=(const WebView2Engine&) = delete;

  void Navigate(const std::string& url) override;
  void Stop() override;
  void Reload() override;
  void SetSilent(bool silent) override { silent_ = silent; }
  bool Silent() const override { return silent_; }
  bool Busy() const override { return !awaited_.empty() || loading_; }
  std::string LocationUrl() const override;
  DocumentKind TopDocument() const override { return document_; }
  // The body's kind is checked by the script that changes it.
  BodyKind TopBody() const override { return document_ == DocumentKind::Html ? BodyKind::Body : BodyKind::None; }
  bool SetBodyAttribute(const std::string& name, const std::string& value) override;
  bool SetBodyStyle(const std::string& property, const std::string& value) override;
  host::NativeChild* Widget() override { return nullptr; }  // the controller's window is a child of the pane
  void SetZoom(double factor) override;
  void Disconnect() override;

  // Clears the disk cache of the profile every view shares (cookies and
  // pages' stored data stay); false when no view is there to reach it.
  static bool ClearProfileCache();

 private:
  // The launcher's own page in place of one that failed: on its way, shown.
  enum class Fault { None, Loading, Shown };
  struct Navigation {
    std::string url;
    bool ours = false;       // the launcher's own page
    bool committed = false;  // its document is there (ContentLoading)
  };

  WebView2Engine(HWND pane, EngineEvents* events, Options options);
  bool Connect(ICoreWebView2Controller* controller, std::string* why);
  void Unconnect();
  void BrowserEnded();
  void Configure();
  static LRESULT CALLBACK PaneSubclass(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);

  // The views' events, from the message loop.
  void Post(std::function<void(EngineEvents&)> deliver);
  void Load(const std::string& url);
  void ShowOurPage(const std::string& url, const std::string& html);
  void Failed(const std::string& url, const std::string& reason);
  void CancelRetry();
  bool MayOpenOutside(bool userInitiated, const std::string& url);
  void OpenOutside(const std::string& url);
  void ApplyHostFlags();
  bool Run(const std::string& body);

  // WebView2's events.
  void NavigationStarting(ICoreWebView2NavigationStartingEventArgs* args, bool top);
  void ContentLoading(ICoreWebView2ContentLoadingEventArgs* args);
  void NavigationCompleted(ICoreWebView2NavigationCompletedEventArgs* args, bool top);
  void NewWindowRequested(ICoreWebView2NewWindowRequestedEventArgs* args);
  void ProcessFailed(ICoreWebView2ProcessFailedEventArgs* args);
  void StatusBarTextChanged();
  void LaunchingExternalUriScheme(ICoreWebView2LaunchingExternalUriSchemeEventArgs* args);
  void BasicAuthenticationRequested(ICoreWebView2BasicAuthenticationRequestedEventArgs* args);

  HWND pane_;
  EngineEvents* events_;
  Options options_;
  Microsoft::WRL::ComPtr<ICoreWebView2Controller> controller_;
  Microsoft::WRL::ComPtr<ICoreWebView2_18> view_;
  Subscriptions subscriptions_;
  std::map<std::uint64_t, Navigation> navigations_;  // top page's, under way
  std::map<std::uint64_t, std::string> frameNavigations_;
  bool silent_ = false;
  bool loading_ = false;
  std::string awaited_;  // asked for by the program and not yet committed
  std::string shownUrl_;  // the top page committed last
  std::string topUrl_;    // the top page's navigation started last
  DocumentKind document_ = DocumentKind::None;
  Fault fault_ = Fault::None;
  int ourPage_ = 0;  // counts the launcher's pages asked for and the loads after them
  std::string faultUrl_;
  std::string retryUrl_;
  bool retrying_ = false;
  std::string statusText_;
  DWORD hostFlags_ = 0;
  std::wstring scrollScriptId_;  // the document script of DOCHOSTUIFLAG_SCROLL_NO, once added
  bool scrollScriptWanted_ = false;
  page_rules::OutsideOpenings openings_;
  page_rules::ReloadBudget reloads_;
  page_rules::ReloadBudget restarts_;  // of the browser process
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace browser::webview2
