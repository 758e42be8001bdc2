/*
 * Stands in for a view's engine while WebView2 is still being set up, and drives that setup as a
 * chain of callbacks. Begin waits for the environment, EnvironmentReady asks for a controller,
 * ControllerReady builds the engine, and Realize installs it; a failed step goes through FallBack,
 * which ends in Realize too when a legacy engine can be made. Calls that come early leave their
 * values in pendingUrl_, silent_ and scale_, which Realize replays. BrowserEnded drops the engine
 * and enters the chain again.
 */
#include "browser/engine/webview2/deferred_webview2_engine.h"

#include <cstdio>

#include "browser/engine/browser_control/player_log.h"
#include "browser/engine/webview2/com_handler.h"

namespace browser::webview2 {
namespace {

using control::SayToPlayerLog;

}  // namespace

DeferredWebView2Engine::DeferredWebView2Engine(HWND pane, EngineEvents* events, Setup setup)
    : pane_(pane), events_(events), setup_(std::move(setup)) {
  Begin();
}

DeferredWebView2Engine::~DeferredWebView2Engine() {
  if (environmentWait_ && setup_.environment) setup_.environment->Cancel(environmentWait_);
  // Reset here, the engine is destroyed while the other members still exist; left to member order,
  // alive_, scale_ and the held URLs would go before it.
  engine_.reset();
}

void DeferredWebView2Engine::Begin() {
  if (!setup_.environment) {
    FallBack("no WebView2 environment");
    return;
  }
  // alive_ is the only owner of its flag, so the weak pointer expires with this object; each
  // callback must test it before it touches a member.
  auto alive = std::weak_ptr<bool>(alive_);
  environmentWait_ = setup_.environment->When([this, alive](ICoreWebView2Environment* environment, const std::string& why) {
    if (alive.expired()) return;
    environmentWait_ = 0;
    EnvironmentReady(environment, why);
  });
}

void DeferredWebView2Engine::EnvironmentReady(ICoreWebView2Environment* environment, const std::string& why) {
  if (!environment) {
    FallBack(why);
    return;
  }
  auto alive = std::weak_ptr<bool>(alive_);
  auto handler = MakeHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                             IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      [this, alive](HRESULT result, ICoreWebView2Controller* controller) {
        if (!alive.expired())
          ControllerReady(result, controller);
        else if (controller)
          controller->Close();  // the view went meanwhile
        return S_OK;
      });
  HRESULT result = environment->CreateCoreWebView2Controller(pane_, handler.Get());
  // A call refused at once is handled as a completion without a controller; the two checks keep it
  // from being handled twice if the handler has already run.
  if (FAILED(result) && !engine_ && running_ == Running::None) ControllerReady(result, nullptr);
}

void DeferredWebView2Engine::ControllerReady(HRESULT result, ICoreWebView2Controller* controller) {
  // Only the first outcome of an attempt counts: success and FallBack both move running_ away from
  // None, and BrowserEnded sets it back before a new attempt.
  if (running_ != Running::None) return;
  if (FAILED(result) || !controller) {
    // "0x", eight hex digits and the terminator take 11 of the 16 bytes; E_FAIL, for instance,
    // reads 0x80004005.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    FallBack(std::string("WebView2 made no view (") + code + ")");
    return;
  }
  WebView2Engine::Options options;
  options.openOutside = setup_.openOutside;
  auto alive = std::weak_ptr<bool>(alive_);
  options.browserEnded = [this, alive] {
    if (!alive.expired()) BrowserEnded();
  };
  std::string why;
  std::unique_ptr<WebView2Engine> engine = WebView2Engine::Create(pane_, events_, controller, std::move(options), &why);
  if (!engine) {
    controller->Close();
    FallBack(why);
    return;
  }
  running_ = Running::WebView2;
  Realize(std::move(engine));
}

void DeferredWebView2Engine::Realize(std::unique_ptr<Engine> engine) {
  // The engine is installed before anything is replayed, and the navigation comes last, so the
  // page starts with sound and scale already set.
  engine_ = std::move(engine);
  // Disconnect may have come before there was an engine; the new one is then disconnected at once
  // and given no page.
  if (!events_) {
    engine_->Disconnect();
    return;
  }
  engine_->SetSilent(silent_);
  // An engine keeps its own scale unless SetPageScale was called.
  if (scale_) engine_->SetPageScale(*scale_);
  if (!pendingUrl_.empty()) engine_->Navigate(std::exchange(pendingUrl_, {}));
}

// Said once for the process: every view after it falls back the same way.
void DeferredWebView2Engine::FallBack(const std::string& why) {
  static bool said = false;
  if (!said) {
    said = true;
    SayToPlayerLog(why + ": the pages show in the legacy browser control");
  }
  // Set even when no legacy engine can be made, so that a controller completion arriving later is
  // ignored.
  running_ = Running::Legacy;
  std::unique_ptr<Engine> engine = setup_.fallback ? setup_.fallback(pane_, events_) : nullptr;
  if (!engine) {
    SayToPlayerLog("the legacy browser control cannot be made either: no page can be shown");
    return;
  }
  Realize(std::move(engine));
}

// The browser process took the view's controller with it: a new process and
// controller, with the page the view asked for, within the budget.
void DeferredWebView2Engine::BrowserEnded() {
  // The address must be read before the engine is reset; lastUrl_ serves when the engine reports
  // none.
  std::string url = engine_ ? engine_->LocationUrl() : std::string();
  if (url.empty()) url = lastUrl_;
  engine_.reset();
  running_ = Running::None;
  if (setup_.environment) setup_.environment->Renew();
  if (!restarts_.Spend(static_cast<std::int64_t>(::GetTickCount64()))) {
    // With the budget spent, the page goes to the legacy engine instead: Realize takes it from
    // pendingUrl_.
    pendingUrl_ = url;
    FallBack("the WebView2 browser process kept ending");
    return;
  }
  pendingUrl_ = url;
  Begin();
}

void DeferredWebView2Engine::Navigate(const std::string& url) {
  // Recorded with or without an engine, for BrowserEnded. Of several addresses asked for before
  // the engine is there, only the last is loaded.
  lastUrl_ = url;
  if (engine_)
    engine_->Navigate(url);
  else
    pendingUrl_ = url;
}

void DeferredWebView2Engine::Stop() {
  if (engine_)
    engine_->Stop();
  else
    pendingUrl_.clear();
}

void DeferredWebView2Engine::Reload() {
  if (engine_) engine_->Reload();  // before that, the page waiting to load is the fresh one
}

void DeferredWebView2Engine::SetSilent(bool silent) {
  // Kept even when an engine takes the call, since Realize must give the same state to a
  // replacement after a browser restart.
  silent_ = silent;
  if (engine_) engine_->SetSilent(silent);
}

bool DeferredWebView2Engine::SetBodyAttribute(const std::string& name, const std::string& value) {
  // Not held for later: without an engine the answer is false, and the caller has to ask again.
  return engine_ && engine_->SetBodyAttribute(name, value);
}

bool DeferredWebView2Engine::SetBodyStyle(const std::string& property, const std::string& value) {
  return engine_ && engine_->SetBodyStyle(property, value);
}

void DeferredWebView2Engine::SetPageScale(double scale) {
  scale_ = scale;
  if (engine_) engine_->SetPageScale(scale);
}

void DeferredWebView2Engine::Disconnect() {
  events_ = nullptr;
  pendingUrl_.clear();
  if (engine_) engine_->Disconnect();
}

}  // namespace browser::webview2
