// The platform's WebBrowser control behind the engine interface: the
// control's events become the views' engine events (posted to the pane, as
// every engine's are), and the rules every engine follows (page_rules/)
// decide what a page may do: which addresses load, what opens outside the
// launcher, that nothing is downloaded, that a failed page gives way to the
// launcher's own page and is tried again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "browser/engine/browser_control/control.h"
#include "browser/engine/browser_control/control_events.h"
#include "browser/engine/browser_control/site_owner.h"
#include "browser/engine/engine.h"
#include "browser/engine/page_rules/fault_pages.h"
#include "browser/engine/page_rules/outside_openings.h"
#include "browser/engine/page_rules/reload_budget.h"

namespace browser::control {

class ControlEngine final : public Engine, public ControlEvents, public SiteOwner {
 public:
  // Makes the control for a pane, reporting to `events` and asking `owner`.
  using MakeControl = std::function<std::unique_ptr<Control>(HWND pane, ControlEvents& events, SiteOwner& owner)>;
  struct Options {
    // How long the launcher's own page stays before the failed page is
    // tried again.
    UINT retryMs = page_rules::kRetrySeconds * 1000;
    // Where what a page may open outside goes, as page_rules::ForDesktop
    // gives it: the player's browser or mail program (ShellExecute), or a
    // test's record.
    std::function<void(const std::string& url)> openOutside;
    // The clock the player's actions are timed by, in milliseconds.
    std::function<std::int64_t()> nowMs = [] { return static_cast<std::int64_t>(::GetTickCount64()); };
  };
  // Null when the control cannot be made.
  static std::unique_ptr<ControlEngine> Create(HWND pane, EngineEvents* events, const MakeControl& make,
                                               Options options);
  ~ControlEngine() override;
  ControlEngine(const ControlEngine&) = delete;
  ControlEngine& operator=(const ControlEngine&) = delete;

  // Engine
  void Navigate(const std::string& url) override;
  void Stop() override;
  void Reload() override;
  void SetSilent(bool silent) override;
  bool Silent() const override { return silent_; }
  void SetZoom(double factor) override;
  bool Busy() const override;
  std::string LocationUrl() const override;
  DocumentKind TopDocument() const override;
  BodyKind TopBody() const override;
  bool SetBodyAttribute(const std::string& name, const std::string& value) override;
  bool SetBodyStyle(const std::string& property, const std::string& value) override;
  host::NativeChild* Widget() override { return nullptr; }  // the control is a child window of the pane
  bool PreTranslateInput(MSG* msg) override;
  void Disconnect() override;

  // ControlEvents
  void BeforeNavigate(IDispatch* window, const std::string& url, bool& cancel) override;
  void NavigateComplete(IDispatch* window, const std::string& url) override;
  void DocumentComplete(IDispatch* window, const std::string& url) override;
  void StatusTextChange(const std::string& text) override;
  void NewWindow(const std::string& url, const std::string& context, DWORD flags, bool& cancel) override;
  void NavigateError(IDispatch* window, const std::string& url, LONG status, bool& cancel) override;
  void FileDownload(bool activeDocument, bool& cancel) override;
  void WindowClosing(bool childWindow, bool& cancel) override;

  // SiteOwner
  DWORD HostFlags() override;
  bool AnswerMessage(UINT type, LRESULT& result) override;

 private:
  // The launcher's own page in place of one that failed: asked for, the
  // control on its way to the empty page it is written into, written.
  enum class Fault { None, Pending, Loading, Shown };

  ControlEngine(HWND pane, EngineEvents* events, Options options);
  static LRESULT CALLBACK PaneSubclass(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);

  void Post(std::function<void(EngineEvents&)> deliver);
  void Load(const std::string& url);
  void Failed(const std::string& url, const std::string& reason);
  void CancelRetry();
  bool MayOpenOutside(const std::string& url);
  void OpenOutside(const std::string& url);
  void ReloadStoppedScript();
  bool IsOurFaultHost(IDispatch* window, const std::string& url) const;

  HWND pane_;
  EngineEvents* events_;
  Options options_;
  std::unique_ptr<Control> control_;
  bool silent_ = false;
  int zoomPercent_ = 100;  // given again to each top page: the control's zoom is its document's
  bool leaving_ = false;  // the program asked for a page, which has not committed
  std::string awaited_;   // asked for and not yet committed
  std::string statusText_;
  Fault fault_ = Fault::None;
  std::string faultUrl_;
  std::string faultPage_;
  std::string retryUrl_;
  bool retrying_ = false;
  bool saidNoEngine_ = false;
  page_rules::OutsideOpenings openings_;
  page_rules::ReloadBudget reloads_;
};

}  // namespace browser::control
