// WebView2 as the program's engine: every view's pane gets a WebView2 view
// from the one shared environment, the legacy control where WebView2 cannot
// make it; 清理缓存 clears WebView2's profile cache too.
#pragma once

#include <functional>
#include <string>

#include "browser/engine/engine.h"
#include "browser/engine/webview2/runtime_loader.h"

namespace browser::webview2 {

// Once, at the program's start, before the first view is created, with the
// loader that found a runtime.
void InstallWebView2Engine(const Loader& loader, EngineFactory fallback,
                           std::function<void(const std::string& url)> openOutside);

}  // namespace browser::webview2
