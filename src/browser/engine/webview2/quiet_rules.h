// What no page makes WebView2 do, whatever the view: the settings before the
// first page, and the events whose answer needs nothing of the engine's
// (downloads, permissions, script dialogs, full screen, window.close, the
// context menu, print).
#pragma once

#include <memory>

#include "browser/engine/webview2/subscriptions.h"
#include "browser/engine/webview2/webview2_sdk.h"

namespace browser::webview2 {

// The handlers are registered in `subscriptions`; each runs only while
// `alive` does.
void RefuseWhatNoPageMayDo(ICoreWebView2_18* view, Subscriptions& subscriptions, const std::weak_ptr<bool>& alive);

}  // namespace browser::webview2
