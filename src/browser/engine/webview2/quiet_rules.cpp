#include "browser/engine/webview2/quiet_rules.h"

#include <string>

#include "log/player_log.h"
#include "browser/engine/webview2/page_menu.h"
#include "browser/engine/webview2/page_scripts.h"

namespace browser::webview2 {
namespace {

using Microsoft::WRL::ComPtr;

// Default script dialogs off, WebView2's own error page off (the launcher's
// shows), no status bubble (its text still comes as an event), no developer
// tools, host objects or web messages, no zoom by keys, wheel or pinch, no
// swipe back, and the browser's keys (print, find, save, reload...) off; the
// default menu stays, filtered.
void ApplySettings(ICoreWebView2_18* view) {
  ComPtr<ICoreWebView2Settings> settings;
  if (SUCCEEDED(view->get_Settings(&settings)) && settings) {
    settings->put_AreDefaultScriptDialogsEnabled(FALSE);
    settings->put_IsBuiltInErrorPageEnabled(FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_IsZoomControlEnabled(FALSE);
    settings->put_AreHostObjectsAllowed(FALSE);
    settings->put_IsWebMessageEnabled(FALSE);
    settings->put_AreDefaultContextMenusEnabled(TRUE);  // filtered to the editing items
    if (ComPtr<ICoreWebView2Settings3> keys; SUCCEEDED(Query(settings.Get(), IID_ICoreWebView2Settings3, keys))) keys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
    if (ComPtr<ICoreWebView2Settings5> pinch; SUCCEEDED(Query(settings.Get(), IID_ICoreWebView2Settings5, pinch))) pinch->put_IsPinchZoomEnabled(FALSE);
    if (ComPtr<ICoreWebView2Settings6> swipe; SUCCEEDED(Query(settings.Get(), IID_ICoreWebView2Settings6, swipe))) swipe->put_IsSwipeNavigationEnabled(FALSE);
  }

}

}  // namespace

void RefuseWhatNoPageMayDo(ICoreWebView2_18* view, Subscriptions& subscriptions, const std::weak_ptr<bool>& alive) {
  ApplySettings(view);
  auto guarded = [alive](auto body) {
    return [alive, body](auto*... args) -> HRESULT {
      if (!alive.expired()) body(args...);
      return S_OK;
    };
  };
  // Nothing a page sends is saved.
  subscriptions.On<ICoreWebView2DownloadStartingEventHandler, IID_ICoreWebView2DownloadStartingEventHandler>(
      view, &ICoreWebView2_4::add_DownloadStarting, &ICoreWebView2_4::remove_DownloadStarting,
      guarded([](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
        args->put_Cancel(TRUE);
        args->put_Handled(TRUE);
        ::OutputDebugStringA("download cancelled");
      }));
  // No page gets the camera, the microphone, the player's place, the
  // clipboard, notifications or anything else it asks for.
  subscriptions.On<ICoreWebView2PermissionRequestedEventHandler, IID_ICoreWebView2PermissionRequestedEventHandler>(
      view, &ICoreWebView2::add_PermissionRequested, &ICoreWebView2::remove_PermissionRequested,
      guarded([](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
        args->put_State(COREWEBVIEW2_PERMISSION_STATE_DENY);
        if (ComPtr<ICoreWebView2PermissionRequestedEventArgs2> handled; SUCCEEDED(Query(args, IID_ICoreWebView2PermissionRequestedEventArgs2, handled)))
          handled->put_Handled(TRUE);
        COREWEBVIEW2_PERMISSION_KIND kind = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
        args->get_PermissionKind(&kind);
        ::OutputDebugStringA(("permission refused: kind " + std::to_string(static_cast<int>(kind))).c_str());
      }));
  // The default dialogs are off: the question whether to leave a page is
  // answered yes (a page must not hold the launcher on it, and no one sees
  // the question); alert, confirm and prompt are answered at once, silently.
  subscriptions.On<ICoreWebView2ScriptDialogOpeningEventHandler, IID_ICoreWebView2ScriptDialogOpeningEventHandler>(
      view, &ICoreWebView2::add_ScriptDialogOpening, &ICoreWebView2::remove_ScriptDialogOpening,
      guarded([](ICoreWebView2*, ICoreWebView2ScriptDialogOpeningEventArgs* args) {
        COREWEBVIEW2_SCRIPT_DIALOG_KIND kind = COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT;
        if (SUCCEEDED(args->get_Kind(&kind)) && kind == COREWEBVIEW2_SCRIPT_DIALOG_KIND_BEFOREUNLOAD) args->Accept();
      }));
  // A page's full-screen element fills the view; the window keeps its size.
  subscriptions.On<ICoreWebView2ContainsFullScreenElementChangedEventHandler,
     IID_ICoreWebView2ContainsFullScreenElementChangedEventHandler>(
      view, &ICoreWebView2::add_ContainsFullScreenElementChanged, &ICoreWebView2::remove_ContainsFullScreenElementChanged,
      guarded([](ICoreWebView2*, IUnknown*) { ::OutputDebugStringA("full screen kept inside the view"); }));
  // window.close() would take the launcher's view with it.
  subscriptions.On<ICoreWebView2WindowCloseRequestedEventHandler, IID_ICoreWebView2WindowCloseRequestedEventHandler>(
      view, &ICoreWebView2::add_WindowCloseRequested, &ICoreWebView2::remove_WindowCloseRequested,
      guarded([](ICoreWebView2*, IUnknown*) { ::OutputDebugStringA("a page's request to close its window refused"); }));

  subscriptions.On<ICoreWebView2ContextMenuRequestedEventHandler, IID_ICoreWebView2ContextMenuRequestedEventHandler>(
      view, &ICoreWebView2_11::add_ContextMenuRequested, &ICoreWebView2_11::remove_ContextMenuRequested,
      guarded([](ICoreWebView2*, ICoreWebView2ContextMenuRequestedEventArgs* args) {
        ComPtr<ICoreWebView2ContextMenuItemCollection> items;
        if (FAILED(args->get_MenuItems(&items)) || !KeepEditingItems(items.Get())) args->put_Handled(TRUE);
      }));

  view->AddScriptToExecuteOnDocumentCreated(
      kNoPrintScript, MakeHandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                                  IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
                          [](HRESULT result, LPCWSTR) {
                            if (FAILED(result)) SayToPlayerLog("the page script that refuses print could not be added");
                            return S_OK;
                          })
                          .Get());
}

}  // namespace browser::webview2
