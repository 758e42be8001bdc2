// What WebView2 gives the desktop that installs it as the views' engine: an
// engine for each view from the one shared environment (the legacy control's
// where WebView2 cannot make the view), and the clearing of its profile's
// cache.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "browser/engine/engine.h"
#include "browser/engine/webview2/runtime_loader.h"

namespace browser::webview2 {

// Once, at the program's start, before the first view is created, with the
// loader that found a runtime.
void PrepareWebView2(const Loader& loader, EngineFactory fallback, std::function<void(const std::string&)> openOutside);
std::unique_ptr<Engine> CreateEngine(HWND pane, EngineEvents* events);
// 清理缓存's part in WebView2: its profile's disk cache.
void ClearCache();

}  // namespace browser::webview2
