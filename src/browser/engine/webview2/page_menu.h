// The page's context menu: only the editing items (cut, copy, paste, select
// all), as the legacy control's; the rest would save, print, inspect, or
// open the page elsewhere.
#pragma once

#include <string>

#include "browser/engine/webview2/webview2_sdk.h"

namespace browser::webview2 {

bool IsEditingItem(const std::string& name);

// Takes every other item out of `items`, and the separators left at an end
// or beside another; true when an item is left to show.
bool KeepEditingItems(ICoreWebView2ContextMenuItemCollection* items);

}  // namespace browser::webview2
