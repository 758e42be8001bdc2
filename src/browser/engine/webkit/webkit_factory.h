// What the WebKitGTK engine gives the desktop that installs it: the start of
// its module's load, an engine for each view and the URL cache store in
// front of its caches. Everything else of the engine stays inside it.
#pragma once

#include <memory>

#include "browser/engine/engine.h"
#include "platform/inet/url_cache.h"

namespace browser::webkit {

// Begins loading the module on its thread, beside the first frame; once, from
// the main thread, as soon as the display is open.
void BeginLoading();
// At once an engine that holds the view's place; it hands over to WebKit's
// after the program's first frame, once the module is in.
std::unique_ptr<Engine> CreateEngine(HWND pane, EngineEvents* events);
// The cache is cleared long after the start; by then the module is in.
std::unique_ptr<inet::UrlCacheStore> CreateCacheStore();

}  // namespace browser::webkit
