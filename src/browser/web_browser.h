// The browser object behind a view's m_pBrowserApp, over an engine.
#pragma once

#include <memory>

#include "browser/engine/engine.h"
#include "browser/web_browser_interfaces.h"

namespace browser {

// The object owns the engine for as long as it or a document reached
// through it is referenced. Returned with one reference.
IWebBrowser2* NewWebBrowser(std::unique_ptr<Engine> engine);
// The engine of a browser made by NewWebBrowser.
Engine* EngineOf(IWebBrowser2* browser);

}  // namespace browser
