// Fakes of WebView2's objects (environment, controller, view, settings,
// profile and every event's arguments), each behind its real interface, so
// the engine meets them as it meets WebView2's own: a test fires an event
// with its arguments at the handler the engine registered and reads back
// what the engine answered. A view made `browsing` acts as a small browser
// (a page is its window painted one colour; a click on the login page follows
// a server link), for the stub loader the program runs with under Wine.
#pragma once

#include <wrl/client.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browser/engine/webview2/webview2_sdk.h"
#include "common/com_object.h"
#include "webview2_stubs.h"

namespace webview2_fakes {

using Microsoft::WRL::ComPtr;

// Runs `step` from the thread's message loop, as WebView2 delivers its
// completions and events.
void Later(std::function<void()> step);

// A copy for the caller to free with CoTaskMemFree, as the SDK's getters give.
LPWSTR Dup(const std::string& utf8);

// QueryInterface over one chain of interfaces (`Top` and its bases).
template <class Top>
class Fake : public ComObject<Top> {
 public:
  // List `Top`'s own id and those of its bases. A match is answered with the one `Top` pointer,
  // which is right only along a single line of inheritance; IUnknown needs no entry.
  explicit Fake(std::vector<const IID*> iids) : iids_(std::move(iids)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // COM identity asks that IUnknown give the same pointer however the object is reached, so it
    // comes from the same cast as the listed interfaces.
    if (iid == IID_IUnknown) return ComObject<Top>::Offer(out, static_cast<Top*>(this));
    for (const IID* known : iids_)
      if (iid == *known) return ComObject<Top>::Offer(out, static_cast<Top*>(this));
    // An id outside the chain is offered as a null `Top*`, which is how a test object shows that
    // it lacks an interface.
    return ComObject<Top>::Offer(out, static_cast<Top*>(nullptr));
  }

 private:
  // Holds addresses, not copies, so the ids must outlive the fake. The lookup compares the values
  // behind them, so an equal id stored elsewhere still matches.
  std::vector<const IID*> iids_;
};

// ---- Event arguments.

struct NavigationStart {
  std::string uri;
  bool userInitiated = false;
  // WebView2 raises the starting event again for a redirect and keeps the navigation's id, so a
  // test of one fires twice with the same `id` and sets this the second time.
  bool redirected = false;
  // Ties the starting, loading and completed events of one navigation together. It is 0 here and
  // in NavigationEnd, so a test with two navigations must number them or they look like one.
  UINT64 id = 0;
};

class NavigationStartingArgs final : public Fake<StubICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit NavigationStartingArgs(NavigationStart start);
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;
  NavigationStart start;
  // Where the test reads the answer. FALSE is also WebView2's starting value: a handler that says
  // nothing lets the navigation go on.
  BOOL cancel = FALSE;
};

class ContentLoadingArgs final : public Fake<StubICoreWebView2ContentLoadingEventArgs> {
 public:
  ContentLoadingArgs(UINT64 id, bool errorPage);
  HRESULT STDMETHODCALLTYPE get_IsErrorPage(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;
  UINT64 id;
  bool errorPage;
};

// The defaults describe a plain success. The fields are independent: a test of a failed load sets
// `success` and `status` itself, and `httpStatus` stays 200 unless changed too.
struct NavigationEnd {
  UINT64 id = 0;
  bool success = true;
  COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  int httpStatus = 200;
};

// The handler's signature names only the first version of these arguments. The HTTP status belongs
// to the second, so the engine has to query for that interface, which this fake's base provides.
class NavigationCompletedArgs final : public Fake<StubICoreWebView2NavigationCompletedEventArgs2> {
 public:
  explicit NavigationCompletedArgs(NavigationEnd end);
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;
  HRESULT STDMETHODCALLTYPE get_HttpStatusCode(int* value) override;
  NavigationEnd end;
};

class NewWindowRequestedArgs final : public Fake<StubICoreWebView2NewWindowRequestedEventArgs> {
 public:
  NewWindowRequestedArgs(std::string uri, bool userInitiated);
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override;
  std::string uri;
  bool userInitiated;
  // Left FALSE, WebView2 would open a popup window of its own, so a test that expects the engine
  // to take the request over looks for TRUE.
  BOOL handled = FALSE;
};

class LaunchingExternalUriSchemeArgs final : public Fake<StubICoreWebView2LaunchingExternalUriSchemeEventArgs> {
 public:
  LaunchingExternalUriSchemeArgs(std::string uri, bool userInitiated);
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override;
  std::string uri;
  bool userInitiated;
  // FALSE leaves WebView2 to carry on with the launch, which includes asking the user; TRUE drops
  // it.
  BOOL cancel = FALSE;
};

class BasicAuthenticationRequestedArgs final : public Fake<StubICoreWebView2BasicAuthenticationRequestedEventArgs> {
 public:
  explicit BasicAuthenticationRequestedArgs(std::string uri);
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override;
  std::string uri;
  // FALSE lets WebView2 go on to its own sign-in prompt when no credentials are given; TRUE
  // cancels the request.
  BOOL cancel = FALSE;
};

// Carries two separate answers: Cancel stops the download itself, while Handled only hides
// WebView2's download dialog. A test should check the one it means.
class DownloadStartingArgs final : public Fake<StubICoreWebView2DownloadStartingEventArgs> {
 public:
  DownloadStartingArgs();
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override;
  BOOL cancel = FALSE;
  BOOL handled = FALSE;
};

class PermissionRequestedArgs final : public Fake<StubICoreWebView2PermissionRequestedEventArgs2> {
 public:
  PermissionRequestedArgs(COREWEBVIEW2_PERMISSION_KIND kind, bool userInitiated);
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* value) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_PERMISSION_STATE* value) override;
  HRESULT STDMETHODCALLTYPE put_State(COREWEBVIEW2_PERMISSION_STATE value) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override;
  COREWEBVIEW2_PERMISSION_KIND kind;
  bool userInitiated;
  // DEFAULT leaves the decision to WebView2, which may ask the user, so neither ALLOW nor DENY can
  // be seen here unless a handler chose it.
  COREWEBVIEW2_PERMISSION_STATE state = COREWEBVIEW2_PERMISSION_STATE_DEFAULT;
  BOOL handled = FALSE;
};

// WebView2 raises this event only while AreDefaultScriptDialogsEnabled is off. Returning without a
// call to Accept dismisses the dialog, so there is no separate method for refusing and `accepted`
// staying false is the refusal.
class ScriptDialogOpeningArgs final : public Fake<StubICoreWebView2ScriptDialogOpeningEventArgs> {
 public:
  explicit ScriptDialogOpeningArgs(COREWEBVIEW2_SCRIPT_DIALOG_KIND kind);
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_SCRIPT_DIALOG_KIND* value) override;
  HRESULT STDMETHODCALLTYPE get_Message(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE Accept() override;
  COREWEBVIEW2_SCRIPT_DIALOG_KIND kind;
  bool accepted = false;
};

class ProcessFailedArgs final : public Fake<StubICoreWebView2ProcessFailedEventArgs> {
 public:
  explicit ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) override;
  COREWEBVIEW2_PROCESS_FAILED_KIND kind;
};

// Holds no kind beside the name, so the name has to settle both: an empty one stands for a
// separator, any other for a command.
class MenuItem final : public Fake<StubICoreWebView2ContextMenuItem> {
 public:
  explicit MenuItem(std::string name);  // "" is a separator
  HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_Kind(COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND* value) override;
  std::string name;
};

class MenuItems final : public Fake<StubICoreWebView2ContextMenuItemCollection> {
 public:
  explicit MenuItems(const std::vector<std::string>& names);
  HRESULT STDMETHODCALLTYPE get_Count(UINT32* value) override;
  // By COM's rule the caller receives a reference of its own and must release it.
  HRESULT STDMETHODCALLTYPE GetValueAtIndex(UINT32 index, ICoreWebView2ContextMenuItem** value) override;
  // Later items move down by one, as in WebView2. With a, b, c, removing index 1 puts c at 1, so a
  // caller that removes while walking forward must not advance after a removal, or must walk from
  // the end.
  HRESULT STDMETHODCALLTYPE RemoveValueAtIndex(UINT32 index) override;
  // The names left; "-" for a separator.
  std::vector<std::string> Names() const;
  // Shared ownership: an item the engine still holds stays valid after it leaves the collection.
  std::vector<ComPtr<MenuItem>> items;
};

class ContextMenuRequestedArgs final : public Fake<StubICoreWebView2ContextMenuRequestedEventArgs> {
 public:
  explicit ContextMenuRequestedArgs(const std::vector<std::string>& names);
  HRESULT STDMETHODCALLTYPE get_MenuItems(ICoreWebView2ContextMenuItemCollection** value) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* value) override;
  // Kept as the concrete class so that a test can call Names() after the event and see which
  // entries the engine left in.
  ComPtr<MenuItems> items;
  BOOL handled = FALSE;
};

// ---- Settings, profile, view, controller, environment.

class Settings final : public Fake<StubICoreWebView2Settings6> {
 public:
  Settings();
// Declares a getter and setter only. Each name added below needs both bodies defined as well, or
// the class cannot link.
#define FAKE_SETTING(name) \
  HRESULT STDMETHODCALLTYPE get_##name(BOOL* value) override; \
  HRESULT STDMETHODCALLTYPE put_##name(BOOL value) override;
  // The settings come from several versions of the interface: accelerator keys, pinch zoom and
  // swipe navigation are later additions, which the engine reaches through QueryInterface from
  // ICoreWebView2Settings.
  FAKE_SETTING(IsScriptEnabled)
  FAKE_SETTING(IsWebMessageEnabled)
  FAKE_SETTING(AreDefaultScriptDialogsEnabled)
  FAKE_SETTING(IsStatusBarEnabled)
  FAKE_SETTING(AreDevToolsEnabled)
  FAKE_SETTING(AreDefaultContextMenusEnabled)
  FAKE_SETTING(AreHostObjectsAllowed)
  FAKE_SETTING(IsZoomControlEnabled)
  FAKE_SETTING(IsBuiltInErrorPageEnabled)
  FAKE_SETTING(AreBrowserAcceleratorKeysEnabled)
  FAKE_SETTING(IsPinchZoomEnabled)
  FAKE_SETTING(IsSwipeNavigationEnabled)
#undef FAKE_SETTING
  // Every setting the engine changed, by name; the rest keep WebView2's
  // defaults (all on).
  std::map<std::string, bool> values;

 private:
  // A name missing from `values` means on, so the map's absence of an entry has to read as TRUE
  // here and not as false.
  HRESULT Get(const char* name, BOOL* value);
  // Recording by name lets a test tell a setting put to TRUE from one never touched. Look names up
  // with find or count: operator[] on a missing name would insert false.
  HRESULT Put(const char* name, BOOL value);
};

class Profile final : public Fake<StubICoreWebView2Profile2> {
 public:
  Profile();
  HRESULT STDMETHODCALLTYPE ClearBrowsingData(COREWEBVIEW2_BROWSING_DATA_KINDS kinds,
                                              ICoreWebView2ClearBrowsingDataCompletedHandler* handler) override;
  // Each element is a set of bit flags, so test for one kind with `&`; equality holds only when
  // nothing else was combined with it.
  std::vector<COREWEBVIEW2_BROWSING_DATA_KINDS> cleared;
};

// Plays both sides of the view: the engine calls the interface methods and registers handlers in
// `handlers_`, and the test calls the Fire methods, which find those handlers by event name, and
// reads the public fields.
class View final : public Fake<StubICoreWebView2_18> {
 public:
  View();
  ~View() override;

  // What the engine told the view, in order ("Navigate URL", "Stop", ...).
  std::vector<std::string> calls;
  std::vector<std::wstring> documentScripts;
  std::string source;
  std::string statusBarText;
  // The concrete types here and in `profile` give a test `values` and `cleared`, which the
  // interfaces do not offer.
  ComPtr<Settings> settings;
  ComPtr<Profile> profile;

  // A browsing view's page window, inside `parent`; null for a test's.
  void Browse(HWND parent);
  HWND PageWindow() const { return window_; }
  void Place(const RECT& bounds, bool visible);
  void Close();

  // The engine's handlers, each given the view as sender; what each answers
  // is read from the returned arguments. A handler the engine did not
  // register is not called (the result says so where it matters).
  bool Registered(const std::string& event) const;
  // `frame` chooses between the top-level and the frame event. Both use the same handler and
  // argument types, so only the event's name tells them apart. The returned reference keeps the
  // arguments readable after the handler is done.
  ComPtr<NavigationStartingArgs> FireNavigationStarting(NavigationStart start, bool frame = false);
  void FireContentLoading(UINT64 id, bool errorPage = false);
  void FireNavigationCompleted(NavigationEnd end, bool frame = false);
  ComPtr<NewWindowRequestedArgs> FireNewWindowRequested(const std::string& uri, bool userInitiated);
  ComPtr<LaunchingExternalUriSchemeArgs> FireLaunchingExternalUriScheme(const std::string& uri, bool userInitiated);
  ComPtr<DownloadStartingArgs> FireDownloadStarting();
  ComPtr<BasicAuthenticationRequestedArgs> FireBasicAuthenticationRequested(const std::string& uri);
  ComPtr<PermissionRequestedArgs> FirePermissionRequested(COREWEBVIEW2_PERMISSION_KIND kind, bool userInitiated);
  ComPtr<ScriptDialogOpeningArgs> FireScriptDialogOpening(COREWEBVIEW2_SCRIPT_DIALOG_KIND kind);
  void FireProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
  // The event itself carries no text; a handler asks the view through get_StatusBarText. The new
  // text therefore has to be in `statusBarText` before the handler runs.
  void FireStatusBarTextChanged(const std::string& text);
  void FireContainsFullScreenElementChanged();
  void FireWindowCloseRequested();
  ComPtr<ContextMenuRequestedArgs> FireContextMenuRequested(const std::vector<std::string>& names);

  // A page of a browsing view navigating by itself (a click on a link).
  void PageNavigates(const std::string& url, bool userInitiated);

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** value) override;
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) override;
  HRESULT STDMETHODCALLTYPE Stop() override;
  HRESULT STDMETHODCALLTYPE Reload() override;
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  // The script's id comes through the handler, not the return value, and is what
  // RemoveScriptToExecuteOnDocumentCreated later takes.
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override;
  HRESULT STDMETHODCALLTYPE get_StatusBarText(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile** value) override;

// `#name` makes the key: add_NavigationStarting(h, t) becomes Add("NavigationStarting", h, t), and
// lookups must spell it exactly so. The remove half passes the token alone, dropping the event's
// name.
#define FAKE_EVENT(name, handler)                                                                       \
  HRESULT STDMETHODCALLTYPE add_##name(handler* h, EventRegistrationToken* token) override {           \
    return Add(#name, h, token);                                                                        \
  }                                                                                                     \
  HRESULT STDMETHODCALLTYPE remove_##name(EventRegistrationToken token) override { return Remove(token); }
  FAKE_EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler)
  FAKE_EVENT(FrameNavigationStarting, ICoreWebView2NavigationStartingEventHandler)
  FAKE_EVENT(ContentLoading, ICoreWebView2ContentLoadingEventHandler)
  FAKE_EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
  FAKE_EVENT(FrameNavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
  FAKE_EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler)
  FAKE_EVENT(ProcessFailed, ICoreWebView2ProcessFailedEventHandler)
  FAKE_EVENT(StatusBarTextChanged, ICoreWebView2StatusBarTextChangedEventHandler)
  FAKE_EVENT(LaunchingExternalUriScheme, ICoreWebView2LaunchingExternalUriSchemeEventHandler)
  FAKE_EVENT(DownloadStarting, ICoreWebView2DownloadStartingEventHandler)
  FAKE_EVENT(PermissionRequested, ICoreWebView2PermissionRequestedEventHandler)
  FAKE_EVENT(ScriptDialogOpening, ICoreWebView2ScriptDialogOpeningEventHandler)
  FAKE_EVENT(ContainsFullScreenElementChanged, ICoreWebView2ContainsFullScreenElementChangedEventHandler)
  FAKE_EVENT(WindowCloseRequested, ICoreWebView2WindowCloseRequestedEventHandler)
  FAKE_EVENT(ContextMenuRequested, ICoreWebView2ContextMenuRequestedEventHandler)
  FAKE_EVENT(BasicAuthenticationRequested, ICoreWebView2BasicAuthenticationRequestedEventHandler)
#undef FAKE_EVENT

 private:
  HRESULT Add(const char* event, IUnknown* handler, EventRegistrationToken* token);
  // Knows only the token, so it has to look through the registrations of every event.
  HRESULT Remove(EventRegistrationToken token);
  // The table keeps only IUnknown, so `Handler` must be the type FAKE_EVENT lists for that event;
  // the compiler cannot check the pairing. The plain pointer borrows the table's reference and
  // lasts only as long as the registration.
  template <class Handler>
  Handler* HandlerOf(const std::string& event) const;
  // A browsing view's load of `url`, step by step from the loop.
  void Load(const std::string& url, bool userInitiated, bool ours);
  // Static because Windows calls a window procedure without an object; the view has to be found
  // from the window.
  static LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // Event name, then token, then handler. The ComPtr keeps a handler alive while it is registered,
  // whatever the engine does with its own reference.
  std::map<std::string, std::map<INT64, ComPtr<IUnknown>>> handlers_;
  // One counter serves all events, since a token must name a single registration without its
  // event's name.
  INT64 nextToken_ = 0;
  UINT64 nextNavigation_ = 100;
  int nextScript_ = 0;
  HWND window_ = nullptr;
  // Shared so that a step waiting in the message loop can hold a copy and still read the flag once
  // the view is gone; a plain member would be destroyed with the view.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class Controller final : public Fake<StubICoreWebView2Controller3> {
 public:
  explicit Controller(ComPtr<View> view);
  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL value) override;
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* value) override;
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT value) override;
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** value) override;
  HRESULT STDMETHODCALLTYPE get_RasterizationScale(double* value) override;
  HRESULT STDMETHODCALLTYPE put_RasterizationScale(double value) override;
  HRESULT STDMETHODCALLTYPE get_ShouldDetectMonitorScaleChanges(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE put_ShouldDetectMonitorScaleChanges(BOOL value) override;
  // A second owner beside the engine, so the view's record can still be read after the engine has
  // let go.
  ComPtr<View> view;
  RECT bounds{};
  BOOL visible = FALSE;
  // 1.0 stands for 96 DPI; a display at 150 % would be 1.5.
  double scale = 1.0;
  // TRUE is WebView2's default, under which it follows the monitor's scale by itself. An engine
  // that sets the scale through put_RasterizationScale has to turn this off to keep its value.
  BOOL detectsMonitorScale = TRUE;
  bool closed = false;
  int focusMoves = 0;
};

// Hands out a view of a runtime older than the engine's oldest: no
// ICoreWebView2_18 behind its ICoreWebView2.
class OldController final : public Fake<StubICoreWebView2Controller> {
 public:
  OldController();
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** value) override;
  HRESULT STDMETHODCALLTYPE Close() override;
  // Shows whether the engine closed a controller whose view it could not use, which merely
  // dropping the reference would not show.
  bool closed = false;
};

class Environment final : public Fake<StubICoreWebView2Environment> {
 public:
  explicit Environment(bool browsing);
  // Each controller made, in order; `failWith` makes the next ones fail.
  std::vector<ComPtr<Controller>> controllers;
  // Holds until the test sets it back to S_OK; it is not used up by one failure.
  HRESULT failWith = S_OK;
  // The outcome reaches the engine through the handler, as a result code and a controller, apart
  // from the HRESULT returned here, which speaks only for the request.
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* value) override;

 private:
  bool browsing_;
};

class EnvironmentOptionsRead {
 public:
  // What the loader is handed, as a real loader reads it.
  static std::string TargetVersion(ICoreWebView2EnvironmentOptions* options);
};

}  // namespace webview2_fakes
