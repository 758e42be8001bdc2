/*
 * Brings a view's engine in two steps: WhenReady waits for the shared environment and requests a
 * controller, then Create wraps that controller in an engine or, without one, uses the fallback.
 * WhenReady must have answered before Create, which reads the controller_ and why_ it leaves.
 * Callbacks that come later hold a weak pointer to alive_ and check it before touching the source,
 * which may be gone by then.
 */
#include "browser/engine/webview2/webview2_source.h"

#include <cstdio>

#include "log/player_log.h"
#include "browser/engine/webview2/com_handler.h"
#include "browser/engine/webview2/webview2_engine.h"

namespace browser::webview2 {
namespace {


std::string Code(HRESULT result) {
  // Ten characters and the terminator fit: E_FAIL gives 0x80004005.
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return code;
}

}  // namespace

WebView2Source::WebView2Source(HWND pane, SourceSetup setup) : pane_(pane), setup_(std::move(setup)) {}

WebView2Source::~WebView2Source() {
  DropPosted(this);
  // The callback sets this to zero once the environment has answered, so only a wait still pending
  // is cancelled.
  if (environmentWait_ && setup_.environment) setup_.environment->Cancel(environmentWait_);
  // A controller never handed to an engine.
  if (controller_) controller_->Close();
}

void WebView2Source::MakeController(std::function<void(ICoreWebView2Controller*, const std::string& why)> done) {
  if (!setup_.environment) {
    done(nullptr, "no WebView2 environment");
    return;
  }
  auto alive = std::weak_ptr<bool>(alive_);
  environmentWait_ = setup_.environment->When(
      [this, alive, done](ICoreWebView2Environment* environment, const std::string& why) {
        if (alive.expired()) return;
        environmentWait_ = 0;
        if (!environment) {
          done(nullptr, why);
          return;
        }
        // Kept so that a later remake can tell Renew which environment its controller came from.
        environment_ = environment;
        auto handler = MakeHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                   IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
            [alive, done](HRESULT result, ICoreWebView2Controller* controller) {
              // The controller can arrive after the source is gone; with no owner left to take it,
              // it is closed here.
              if (alive.expired()) {
                if (controller) controller->Close();  // the view went meanwhile
              } else if (FAILED(result) || !controller) {
                done(nullptr, "WebView2 made no view (" + Code(result) + ")");
              } else {
                done(controller, {});
              }
              return S_OK;
            });
        HRESULT result = environment->CreateCoreWebView2Controller(pane_, handler.Get());
        if (FAILED(result)) done(nullptr, "WebView2 made no view (" + Code(result) + ")");
      });
}

// Always made: by WebView2, or by the legacy control in its place. The answer
// comes from the message loop, as the controller's does.
void WebView2Source::WhenReady(std::function<void(bool made)> ready) {
  auto alive = std::weak_ptr<bool>(alive_);
  MakeController([this, alive, ready](ICoreWebView2Controller* controller, const std::string& why) {
    controller_ = controller;
    why_ = why;
    if (controller) {
      ready(true);
      return;
    }
    // Without an environment MakeController answers before it returns; posting keeps ready from
    // running inside WhenReady's own call. The answer is still true, because Create then turns to
    // the fallback.
    PostToPane(pane_, this, [alive, ready] {
      if (!alive.expired()) ready(true);
    });
  });
}

std::unique_ptr<Engine> WebView2Source::Create(HWND pane, EngineEvents* events) {
  if (!controller_) return FallBack(pane, events, why_);
  WebView2Engine::Options options;
  options.openOutside = setup_.openOutside;
  // A new browser process after the last ended: the shared environment made
  // anew, then a controller for the pane.
  SharedEnvironment* environment = setup_.environment;
  auto alive = std::weak_ptr<bool>(alive_);
  // The engine keeps this callback beyond Create, so it checks that the source still lives; if
  // not, done is never called.
  options.remake = [this, alive, environment](std::function<void(ICoreWebView2Controller*)> done) {
    if (alive.expired()) return;
    environment->Renew(environment_.Get());
    MakeController([done](ICoreWebView2Controller* controller, const std::string& why) {
      if (!controller) SayToPlayerLog("WebView2 could not be started again: " + why);
      done(controller);
    });
  };
  std::string why;
  std::unique_ptr<WebView2Engine> engine =
      WebView2Engine::Create(pane, events, controller_.Get(), std::move(options), &why);
  if (!engine) {
    // No engine took this controller, so it is closed before the legacy control gets the same
    // pane.
    controller_->Close();
    controller_.Reset();
    return FallBack(pane, events, why);
  }
  controller_.Reset();  // the engine's now
  return engine;
}

// Said once for the process: every view after it falls back the same way.
std::unique_ptr<Engine> WebView2Source::FallBack(HWND pane, EngineEvents* events, const std::string& why) {
  static bool said = false;
  if (!said) {
    said = true;
    SayToPlayerLog(why + ": the pages show in the legacy browser control");
  }
  std::unique_ptr<Engine> engine = setup_.fallback ? setup_.fallback(pane, events) : nullptr;
  if (!engine) SayToPlayerLog("the legacy browser control cannot be made either: no page can be shown");
  return engine;
}

}  // namespace browser::webview2
