/*
 * Filters a WebView2 context menu in place, judging each command by its name and each separator by
 * its neighbours. One backward pass does nearly all the removing, a last look deals with the top,
 * and the final count tells the caller whether a menu is worth showing.
 */
#include "browser/engine/webview2/page_menu.h"

#include <wrl/client.h>

#include "browser/engine/webview2/com_handler.h"

namespace browser::webview2 {
namespace {

using Microsoft::WRL::ComPtr;

bool IsSeparator(ICoreWebView2ContextMenuItem* item) {
  COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind = COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND;
  // If the kind cannot be read, the item counts as a command and is judged by its name.
  return SUCCEEDED(item->get_Kind(&kind)) && kind == COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR;
}

std::string NameOf(ICoreWebView2ContextMenuItem* item) {
  LPWSTR name = nullptr;
  // An empty name matches no editing item, so an item whose name cannot be read is removed.
  if (FAILED(item->get_Name(&name))) return {};
  return TakeString(name);
}

}  // namespace

bool IsEditingItem(const std::string& name) {
  return name == "cut" || name == "copy" || name == "paste" || name == "selectAll";
}

bool KeepEditingItems(ICoreWebView2ContextMenuItemCollection* items) {
  if (!items) return false;
  UINT32 count = 0;
  if (FAILED(items->get_Count(&count))) return false;
  // Backwards, so that the indices still to come stay where they are; a
  // separator stays only with a kept item after it and one before it.
  bool keptAfter = false;
  // Starts true as if a separator lay below the menu. For copy, separator, print, separator,
  // paste, the pass keeps paste and the lower separator, removes print and the upper separator,
  // and keeps copy.
  bool separatorAfter = true;
  for (UINT32 i = count; i-- > 0;) {
    ComPtr<ICoreWebView2ContextMenuItem> item;
    if (FAILED(items->GetValueAtIndex(i, &item)) || !item) {
      // An item that cannot be fetched cannot be shown to be an editing one, so it goes.
      items->RemoveValueAtIndex(i);
      continue;
    }
    if (IsSeparator(item.Get())) {
      if (!keptAfter || separatorAfter) {
        items->RemoveValueAtIndex(i);
      } else {
        separatorAfter = true;
      }
      continue;
    }
    if (IsEditingItem(NameOf(item.Get()))) {
      keptAfter = true;
      separatorAfter = false;
    } else {
      items->RemoveValueAtIndex(i);
    }
  }
  // A separator left at the top.
  if (items->get_Count(&count) == S_OK && count > 0) {
    ComPtr<ICoreWebView2ContextMenuItem> first;
    // One check is enough, as the pass never leaves two separators in a row.
    if (SUCCEEDED(items->GetValueAtIndex(0, &first)) && first && IsSeparator(first.Get())) items->RemoveValueAtIndex(0);
  }
  return SUCCEEDED(items->get_Count(&count)) && count > 0;
}

}  // namespace browser::webview2
