/*
 * Registers a factory that builds one deferred engine per pane, each given the same setup: the
 * shared environment, the way to open addresses outside, and the fallback.
 */
#include "browser/engine/webview2/webview2_desktop.h"

#include "browser/engine/webview2/deferred_webview2_engine.h"
#include "browser/engine/webview2/shared_environment.h"
#include "browser/engine/webview2/webview2_engine.h"

namespace browser::webview2 {

void InstallWebView2Engine(const Loader& loader, EngineFactory fallback,
                           std::function<void(const std::string& url)> openOutside) {
  // The process's: views and their handlers may reach it until the end.
  static SharedEnvironment* environment = new SharedEnvironment(loader, DefaultUserDataFolder());
  DeferredWebView2Engine::Setup setup{environment, std::move(openOutside), std::move(fallback)};
  // The lambda keeps its own copy of `setup`, since the factory is used after this function
  // returns.
  SetEngineFactory([setup](HWND pane, EngineEvents* events) -> std::unique_ptr<Engine> {
    return std::make_unique<DeferredWebView2Engine>(pane, events, setup);
  });
  SetEngineCacheClearer([] { WebView2Engine::ClearProfileCache(); });
}

}  // namespace browser::webview2
