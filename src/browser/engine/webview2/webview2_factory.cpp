/*
 * Holds the one setup of the process and copies it into each new view's source, so PrepareWebView2
 * has to come first: an engine created before it would find neither an environment nor a fallback.
 */
#include "browser/engine/webview2/webview2_factory.h"

#include "browser/engine/deferred_engine.h"
#include "browser/engine/webview2/shared_environment.h"
#include "browser/engine/webview2/webview2_engine.h"
#include "browser/engine/webview2/webview2_source.h"

namespace browser::webview2 {
namespace {

// The process's: views and their handlers may reach it until the end.
SourceSetup& Setup() {
  static SourceSetup setup;
  return setup;
}

}  // namespace

void PrepareWebView2(const Loader& loader, EngineFactory fallback, std::function<void(const std::string&)> openOutside) {
  // A second call keeps the first environment and its loader; only the two callbacks are replaced.
  if (!Setup().environment) Setup().environment = new SharedEnvironment(loader, DefaultUserDataFolder());
  Setup().fallback = std::move(fallback);
  Setup().openOutside = std::move(openOutside);
}

std::unique_ptr<Engine> CreateEngine(HWND pane, EngineEvents* events) {
  return std::make_unique<DeferredEngine>(pane, events, std::make_unique<WebView2Source>(pane, Setup()));
}

void ClearCache() { WebView2Engine::ClearProfileCache(); }

}  // namespace browser::webview2
