/*
 * Plays the WebView2 runtime for tests, in-process and with no browser behind it. Work that
 * completes asynchronously is queued through Later and run one step per window message, so nothing
 * queued happens until the thread pumps messages. An Environment creates a Controller and its View
 * in such a step and hands them to the host, which registers handlers on the View. Tests then fire
 * events by hand and read the host's answers from the argument objects that come back. When the
 * Environment is browsing, the View also owns a child window, and Load raises the navigation
 * events itself and paints each page as a flat colour.
 */
#include "webview2_fakes.h"

#include <cwchar>
#include <deque>

#include "win32/text_encoding.h"

namespace webview2_fakes {
namespace {

// Taken from the WM_APP range, which Windows leaves to applications, so no system message can be
// mistaken for a step.
constexpr UINT kRunStep = WM_APP + 0x2E93;

// One queue for the whole process, built on first use. It has no lock, so steps must be queued and
// run on the same thread.
std::deque<std::function<void()>>& Steps() {
  static std::deque<std::function<void()>> steps;
  return steps;
}

LRESULT CALLBACK LoopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Each post is paired with one queued step. If the queue is empty the message falls through to
  // the default procedure instead of touching front() of an empty deque.
  if (message == kRunStep && !Steps().empty()) {
    // The step is moved out and popped before it runs, because it may queue more steps or pump
    // messages and so re-enter this procedure. Left at the front, it would be picked up a second
    // time by the nested call.
    std::function<void()> step = std::move(Steps().front());
    Steps().pop_front();
    step();
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Created by the first call to Later and kept from then on. A window's messages go to the thread
// that created it, so that first caller's thread is the one that runs every step.
HWND LoopWindow() {
  static HWND window = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &LoopProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"WebView2FakeLoop";
    ::RegisterClassW(&wc);
    // A message-only parent keeps the window invisible and out of broadcasts; it serves purely as
    // an address for posted messages.
    return ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  }();
  return window;
}

// Shared tail of the BOOL getters: a null out pointer is refused with E_POINTER and nothing is
// written.
HRESULT Give(BOOL* out, BOOL value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

// The caller receives a fresh CoTaskMem copy on each call and must free it; the fake's own string
// is never exposed.
HRESULT Give(LPWSTR* out, const std::string& value) {
  if (!out) return E_POINTER;
  *out = Dup(value);
  return S_OK;
}

// The colour a browsing view paints a page in, by its address.
COLORREF PageColour(const std::string& url) {
  // The tests run in order and the first match wins, so an address holding both "server_id" and
  // "wdlogin" gets the server_id colour.
  if (url.find("server_id") != std::string::npos) return RGB(160, 80, 48);
  if (url.find("wdlogin") != std::string::npos) return RGB(48, 80, 160);
  if (url == "about:blank") return RGB(128, 128, 128);
  return RGB(255, 255, 255);
}

std::string OriginOf(const std::string& url) {
  std::size_t start = url.find("://");
  if (start == std::string::npos) return url;
  return url.substr(0, url.find('/', start + 3));
}

}  // namespace

// The step goes into the queue before its message is posted, and steps run in the order they were
// queued. Nothing runs inside this call, so a caller gets its return value before any completion
// handler fires, as with a real asynchronous API.
void Later(std::function<void()> step) {
  Steps().push_back(std::move(step));
  ::PostMessageW(LoopWindow(), kRunStep, 0, 0);
}

// Allocates with CoTaskMemAlloc because COM callers release returned strings with CoTaskMemFree.
// The extra character is the terminator, which the copy includes. Returns null if the allocation
// fails.
LPWSTR Dup(const std::string& utf8) {
  std::wstring text = win32::Utf16(utf8);
  auto* copy = static_cast<LPWSTR>(::CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy) std::wmemcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// ---- Event arguments.

NavigationStartingArgs::NavigationStartingArgs(NavigationStart s)
    : Fake({&IID_ICoreWebView2NavigationStartingEventArgs}), start(std::move(s)) {}
HRESULT NavigationStartingArgs::get_Uri(LPWSTR* uri) { return Give(uri, start.uri); }
HRESULT NavigationStartingArgs::get_IsUserInitiated(BOOL* value) { return Give(value, start.userInitiated); }
HRESULT NavigationStartingArgs::get_IsRedirected(BOOL* value) { return Give(value, start.redirected); }
HRESULT NavigationStartingArgs::get_Cancel(BOOL* value) { return Give(value, cancel); }
// Only records the host's verdict. Load looks at it once the handler has returned, so a cancel has
// to be set during the handler call.
HRESULT NavigationStartingArgs::put_Cancel(BOOL value) {
  cancel = value;
  return S_OK;
}
HRESULT NavigationStartingArgs::get_NavigationId(UINT64* value) {
  *value = start.id;
  return S_OK;
}

ContentLoadingArgs::ContentLoadingArgs(UINT64 navigation, bool error)
    : Fake({&IID_ICoreWebView2ContentLoadingEventArgs}), id(navigation), errorPage(error) {}
HRESULT ContentLoadingArgs::get_IsErrorPage(BOOL* value) { return Give(value, errorPage); }
// The same id appears in the starting, loading and completed events of one navigation, which lets
// a host match them up.
HRESULT ContentLoadingArgs::get_NavigationId(UINT64* value) {
  *value = id;
  return S_OK;
}

NavigationCompletedArgs::NavigationCompletedArgs(NavigationEnd e)
    : Fake({&IID_ICoreWebView2NavigationCompletedEventArgs, &IID_ICoreWebView2NavigationCompletedEventArgs2}), end(e) {}
HRESULT NavigationCompletedArgs::get_IsSuccess(BOOL* value) { return Give(value, end.success); }
HRESULT NavigationCompletedArgs::get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) {
  *value = end.status;
  return S_OK;
}
HRESULT NavigationCompletedArgs::get_NavigationId(UINT64* value) {
  *value = end.id;
  return S_OK;
}
HRESULT NavigationCompletedArgs::get_HttpStatusCode(int* value) {
  *value = end.httpStatus;
  return S_OK;
}

NewWindowRequestedArgs::NewWindowRequestedArgs(std::string u, bool user)
    : Fake({&IID_ICoreWebView2NewWindowRequestedEventArgs}), uri(std::move(u)), userInitiated(user) {}
HRESULT NewWindowRequestedArgs::get_Uri(LPWSTR* value) { return Give(value, uri); }
// Nothing acts on this flag here; it stays in the object that the Fire method returns, for the
// test to inspect.
HRESULT NewWindowRequestedArgs::put_Handled(BOOL value) {
  handled = value;
  return S_OK;
}
HRESULT NewWindowRequestedArgs::get_Handled(BOOL* value) { return Give(value, handled); }
HRESULT NewWindowRequestedArgs::get_IsUserInitiated(BOOL* value) { return Give(value, userInitiated); }

LaunchingExternalUriSchemeArgs::LaunchingExternalUriSchemeArgs(std::string u, bool user)
    : Fake({&IID_ICoreWebView2LaunchingExternalUriSchemeEventArgs}), uri(std::move(u)), userInitiated(user) {}
HRESULT LaunchingExternalUriSchemeArgs::get_Uri(LPWSTR* value) { return Give(value, uri); }
HRESULT LaunchingExternalUriSchemeArgs::get_IsUserInitiated(BOOL* value) { return Give(value, userInitiated); }
HRESULT LaunchingExternalUriSchemeArgs::get_Cancel(BOOL* value) { return Give(value, cancel); }
HRESULT LaunchingExternalUriSchemeArgs::put_Cancel(BOOL value) {
  cancel = value;
  return S_OK;
}

BasicAuthenticationRequestedArgs::BasicAuthenticationRequestedArgs(std::string u)
    : Fake({&IID_ICoreWebView2BasicAuthenticationRequestedEventArgs}), uri(std::move(u)) {}
HRESULT BasicAuthenticationRequestedArgs::get_Uri(LPWSTR* value) { return Give(value, uri); }
HRESULT BasicAuthenticationRequestedArgs::get_Cancel(BOOL* value) { return Give(value, cancel); }
HRESULT BasicAuthenticationRequestedArgs::put_Cancel(BOOL value) {
  cancel = value;
  return S_OK;
}

DownloadStartingArgs::DownloadStartingArgs() : Fake({&IID_ICoreWebView2DownloadStartingEventArgs}) {}
HRESULT DownloadStartingArgs::get_Cancel(BOOL* value) { return Give(value, cancel); }
HRESULT DownloadStartingArgs::put_Cancel(BOOL value) {
  cancel = value;
  return S_OK;
}
HRESULT DownloadStartingArgs::get_Handled(BOOL* value) { return Give(value, handled); }
HRESULT DownloadStartingArgs::put_Handled(BOOL value) {
  handled = value;
  return S_OK;
}

PermissionRequestedArgs::PermissionRequestedArgs(COREWEBVIEW2_PERMISSION_KIND k, bool user)
    : Fake({&IID_ICoreWebView2PermissionRequestedEventArgs, &IID_ICoreWebView2PermissionRequestedEventArgs2}),
      kind(k), userInitiated(user) {}
// A fixed game address, whatever page the view currently shows.
HRESULT PermissionRequestedArgs::get_Uri(LPWSTR* value) { return Give(value, "http://127.0.0.1:8765/game?server_id=1"); }
HRESULT PermissionRequestedArgs::get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* value) {
  *value = kind;
  return S_OK;
}
HRESULT PermissionRequestedArgs::get_IsUserInitiated(BOOL* value) { return Give(value, userInitiated); }
HRESULT PermissionRequestedArgs::get_State(COREWEBVIEW2_PERMISSION_STATE* value) {
  *value = state;
  return S_OK;
}
HRESULT PermissionRequestedArgs::put_State(COREWEBVIEW2_PERMISSION_STATE value) {
  state = value;
  return S_OK;
}
HRESULT PermissionRequestedArgs::get_Handled(BOOL* value) { return Give(value, handled); }
HRESULT PermissionRequestedArgs::put_Handled(BOOL value) {
  handled = value;
  return S_OK;
}

ScriptDialogOpeningArgs::ScriptDialogOpeningArgs(COREWEBVIEW2_SCRIPT_DIALOG_KIND k)
    : Fake({&IID_ICoreWebView2ScriptDialogOpeningEventArgs}), kind(k) {}
// A fixed login address, independent of the view's source.
HRESULT ScriptDialogOpeningArgs::get_Uri(LPWSTR* value) { return Give(value, "http://127.0.0.1:8765/wdlogin"); }
HRESULT ScriptDialogOpeningArgs::get_Kind(COREWEBVIEW2_SCRIPT_DIALOG_KIND* value) {
  *value = kind;
  return S_OK;
}
HRESULT ScriptDialogOpeningArgs::get_Message(LPWSTR* value) { return Give(value, "?"); }
// No dialog exists to close; the flag just tells the test that the host accepted.
HRESULT ScriptDialogOpeningArgs::Accept() {
  accepted = true;
  return S_OK;
}

ProcessFailedArgs::ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND k)
    : Fake({&IID_ICoreWebView2ProcessFailedEventArgs}), kind(k) {}
HRESULT ProcessFailedArgs::get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) {
  *value = kind;
  return S_OK;
}

MenuItem::MenuItem(std::string n) : Fake({&IID_ICoreWebView2ContextMenuItem}), name(std::move(n)) {}
// An empty name marks a separator throughout this class: it is reported here as "separator" and in
// get_Kind as the separator kind, while any other name is a command.
HRESULT MenuItem::get_Name(LPWSTR* value) { return Give(value, name.empty() ? "separator" : name); }
HRESULT MenuItem::get_Kind(COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND* value) {
  *value = name.empty() ? COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR : COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND;
  return S_OK;
}

// A "-" in the list stands for a separator and is stored as an empty name. So {"copy", "-",
// "paste"} gives three items, the middle one of separator kind, and Names turns it back into "-".
MenuItems::MenuItems(const std::vector<std::string>& names) : Fake({&IID_ICoreWebView2ContextMenuItemCollection}) {
  for (const std::string& name : names) {
    ComPtr<MenuItem> item;
    // Attach adopts the new object's reference without adding one; plain assignment would add a
    // second that nobody releases.
    item.Attach(new MenuItem(name == "-" ? std::string() : name));
    items.push_back(item);
  }
}
HRESULT MenuItems::get_Count(UINT32* value) {
  *value = static_cast<UINT32>(items.size());
  return S_OK;
}
// The caller gets a reference of its own, so the item stays valid even if it is later removed from
// the collection.
HRESULT MenuItems::GetValueAtIndex(UINT32 index, ICoreWebView2ContextMenuItem** value) {
  if (index >= items.size()) return E_INVALIDARG;
  *value = items[index].Get();
  (*value)->AddRef();
  return S_OK;
}
// Later items move down by one: after removing index 1 of three, the old index 2 is at 1. A host
// filtering the menu must walk backwards or leave its index alone after a removal.
HRESULT MenuItems::RemoveValueAtIndex(UINT32 index) {
  if (index >= items.size()) return E_INVALIDARG;
  items.erase(items.begin() + index);
  return S_OK;
}
// Lists what remains after the host has edited the menu, in the same notation the constructor
// accepts, so a test can compare the two lists directly.
std::vector<std::string> MenuItems::Names() const {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item->name.empty() ? "-" : item->name);
  return names;
}

ContextMenuRequestedArgs::ContextMenuRequestedArgs(const std::vector<std::string>& names)
    : Fake({&IID_ICoreWebView2ContextMenuRequestedEventArgs}) {
  items.Attach(new MenuItems(names));
}
// Hands out the collection itself, not a copy, so items the host removes are also gone from the
// one the test reads afterwards.
HRESULT ContextMenuRequestedArgs::get_MenuItems(ICoreWebView2ContextMenuItemCollection** value) {
  *value = items.Get();
  items->AddRef();
  return S_OK;
}
HRESULT ContextMenuRequestedArgs::put_Handled(BOOL value) {
  handled = value;
  return S_OK;
}
HRESULT ContextMenuRequestedArgs::get_Handled(BOOL* value) { return Give(value, handled); }

// ---- Settings and profile.

Settings::Settings()
    : Fake({&IID_ICoreWebView2Settings, &IID_ICoreWebView2Settings2, &IID_ICoreWebView2Settings3,
            &IID_ICoreWebView2Settings4, &IID_ICoreWebView2Settings5, &IID_ICoreWebView2Settings6}) {}
// A setting that was never put reads as TRUE. A test can therefore tell that the host switched
// something off, but a TRUE does not show that the host ever set it.
HRESULT Settings::Get(const char* name, BOOL* value) {
  auto it = values.find(name);
  return Give(value, it == values.end() || it->second);
}
// Any non-zero BOOL is reduced to true before it is stored.
HRESULT Settings::Put(const char* name, BOOL value) {
  values[name] = value != FALSE;
  return S_OK;
}
// The setting's name, turned into a string, is the key for both methods of a pair, so what put
// stores is what get finds.
#define FAKE_SETTING(name)                                                   \
  HRESULT Settings::get_##name(BOOL* value) { return Get(#name, value); }   \
  HRESULT Settings::put_##name(BOOL value) { return Put(#name, value); }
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

Profile::Profile() : Fake({&IID_ICoreWebView2Profile, &IID_ICoreWebView2Profile2}) {}
HRESULT Profile::ClearBrowsingData(COREWEBVIEW2_BROWSING_DATA_KINDS kinds,
                                   ICoreWebView2ClearBrowsingDataCompletedHandler* handler) {
  cleared.push_back(kinds);
  // The handler is only lent for the duration of the call, so the step keeps its own reference
  // until it has run. A null handler is accepted: the kinds are still recorded and nobody is
  // notified.
  ComPtr<ICoreWebView2ClearBrowsingDataCompletedHandler> done(handler);
  Later([done] {
    if (done) done->Invoke(S_OK);
  });
  return S_OK;
}

// ---- The view.

View::View()
    : Fake({&IID_ICoreWebView2, &IID_ICoreWebView2_2, &IID_ICoreWebView2_3, &IID_ICoreWebView2_4,
            &IID_ICoreWebView2_5, &IID_ICoreWebView2_6, &IID_ICoreWebView2_7, &IID_ICoreWebView2_8,
            &IID_ICoreWebView2_9, &IID_ICoreWebView2_10, &IID_ICoreWebView2_11, &IID_ICoreWebView2_12,
            &IID_ICoreWebView2_13, &IID_ICoreWebView2_14, &IID_ICoreWebView2_15, &IID_ICoreWebView2_16,
            &IID_ICoreWebView2_17, &IID_ICoreWebView2_18}) {
  settings.Attach(new Settings);
  profile.Attach(new Profile);
}

// A window that outlived its view would keep a dangling pointer in its user data.
View::~View() { Close(); }

// Tokens count up from 1 across all events of this view, so no two registrations share one, even
// when the same handler is added twice. The stored smart pointer keeps the handler alive until it
// is removed.
HRESULT View::Add(const char* event, IUnknown* handler, EventRegistrationToken* token) {
  if (!handler || !token) return E_POINTER;
  token->value = ++nextToken_;
  handlers_[event][token->value] = handler;
  return S_OK;
}

HRESULT View::Remove(EventRegistrationToken token) {
  // The token does not say which event it belongs to, so every event is searched. As tokens are
  // unique within the view, at most one entry goes; an unknown token changes nothing and still
  // succeeds.
  for (auto& [event, registered] : handlers_) registered.erase(token.value);
  return S_OK;
}

bool View::Registered(const std::string& event) const {
  auto it = handlers_.find(event);
  // Removing the last handler leaves an empty entry behind, so finding the event name alone does
  // not prove that anyone listens.
  return it != handlers_.end() && !it->second.empty();
}

// Returns the first entry for the event, so a Fire method calls one handler even if several are
// registered. The cast is unchecked: the event name must match the Handler type it was registered
// with. The pointer is borrowed and carries no reference of its own.
template <class Handler>
Handler* View::HandlerOf(const std::string& event) const {
  auto it = handlers_.find(event);
  if (it == handlers_.end() || it->second.empty()) return nullptr;
  return static_cast<Handler*>(it->second.begin()->second.Get());
}

// An id of 0 asks for a fresh one: with nextNavigation_ at 4 it becomes 5, while a given id of 9
// stays 9. The arguments come back even when no handler is registered, so the caller can read
// cancel either way.
ComPtr<NavigationStartingArgs> View::FireNavigationStarting(NavigationStart start, bool frame) {
  if (start.id == 0) start.id = ++nextNavigation_;
  ComPtr<NavigationStartingArgs> args;
  args.Attach(new NavigationStartingArgs(start));
  if (auto* h = HandlerOf<ICoreWebView2NavigationStartingEventHandler>(frame ? "FrameNavigationStarting"
                                                                             : "NavigationStarting"))
    h->Invoke(this, args.Get());
  return args;
}

void View::FireContentLoading(UINT64 id, bool errorPage) {
  ComPtr<ContentLoadingArgs> args;
  args.Attach(new ContentLoadingArgs(id, errorPage));
  if (auto* h = HandlerOf<ICoreWebView2ContentLoadingEventHandler>("ContentLoading")) h->Invoke(this, args.Get());
}

// Takes the id as given, so the caller must pass the one from the matching start event. The frame
// flag picks a separate event name, and frame and page handlers never see each other's events.
void View::FireNavigationCompleted(NavigationEnd end, bool frame) {
  ComPtr<NavigationCompletedArgs> args;
  args.Attach(new NavigationCompletedArgs(end));
  if (auto* h = HandlerOf<ICoreWebView2NavigationCompletedEventHandler>(frame ? "FrameNavigationCompleted"
                                                                              : "NavigationCompleted"))
    h->Invoke(this, args.Get());
}

// The handler runs synchronously inside Invoke, so the returned object already holds whatever the
// host decided. The other Fire methods that return arguments work the same way.
ComPtr<NewWindowRequestedArgs> View::FireNewWindowRequested(const std::string& uri, bool userInitiated) {
  ComPtr<NewWindowRequestedArgs> args;
  args.Attach(new NewWindowRequestedArgs(uri, userInitiated));
  if (auto* h = HandlerOf<ICoreWebView2NewWindowRequestedEventHandler>("NewWindowRequested")) h->Invoke(this, args.Get());
  return args;
}

ComPtr<LaunchingExternalUriSchemeArgs> View::FireLaunchingExternalUriScheme(const std::string& uri, bool userInitiated) {
  ComPtr<LaunchingExternalUriSchemeArgs> args;
  args.Attach(new LaunchingExternalUriSchemeArgs(uri, userInitiated));
  if (auto* h = HandlerOf<ICoreWebView2LaunchingExternalUriSchemeEventHandler>("LaunchingExternalUriScheme"))
    h->Invoke(this, args.Get());
  return args;
}

ComPtr<DownloadStartingArgs> View::FireDownloadStarting() {
  ComPtr<DownloadStartingArgs> args;
  args.Attach(new DownloadStartingArgs);
  if (auto* h = HandlerOf<ICoreWebView2DownloadStartingEventHandler>("DownloadStarting")) h->Invoke(this, args.Get());
  return args;
}

ComPtr<BasicAuthenticationRequestedArgs> View::FireBasicAuthenticationRequested(const std::string& uri) {
  ComPtr<BasicAuthenticationRequestedArgs> args;
  args.Attach(new BasicAuthenticationRequestedArgs(uri));
  if (auto* h = HandlerOf<ICoreWebView2BasicAuthenticationRequestedEventHandler>("BasicAuthenticationRequested"))
    h->Invoke(this, args.Get());
  return args;
}

ComPtr<PermissionRequestedArgs> View::FirePermissionRequested(COREWEBVIEW2_PERMISSION_KIND kind, bool userInitiated) {
  ComPtr<PermissionRequestedArgs> args;
  args.Attach(new PermissionRequestedArgs(kind, userInitiated));
  if (auto* h = HandlerOf<ICoreWebView2PermissionRequestedEventHandler>("PermissionRequested"))
    h->Invoke(this, args.Get());
  return args;
}

ComPtr<ScriptDialogOpeningArgs> View::FireScriptDialogOpening(COREWEBVIEW2_SCRIPT_DIALOG_KIND kind) {
  ComPtr<ScriptDialogOpeningArgs> args;
  args.Attach(new ScriptDialogOpeningArgs(kind));
  if (auto* h = HandlerOf<ICoreWebView2ScriptDialogOpeningEventHandler>("ScriptDialogOpening"))
    h->Invoke(this, args.Get());
  return args;
}

void View::FireProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  ComPtr<ProcessFailedArgs> args;
  args.Attach(new ProcessFailedArgs(kind));
  if (auto* h = HandlerOf<ICoreWebView2ProcessFailedEventHandler>("ProcessFailed")) h->Invoke(this, args.Get());
}

void View::FireStatusBarTextChanged(const std::string& text) {
  // The text is set before the event because the event carries no arguments; the handler has to
  // ask get_StatusBarText and must find the new value there.
  statusBarText = text;
  if (auto* h = HandlerOf<ICoreWebView2StatusBarTextChangedEventHandler>("StatusBarTextChanged"))
    h->Invoke(this, nullptr);
}

void View::FireContainsFullScreenElementChanged() {
  if (auto* h = HandlerOf<ICoreWebView2ContainsFullScreenElementChangedEventHandler>("ContainsFullScreenElementChanged"))
    h->Invoke(this, nullptr);
}

void View::FireWindowCloseRequested() {
  if (auto* h = HandlerOf<ICoreWebView2WindowCloseRequestedEventHandler>("WindowCloseRequested"))
    h->Invoke(this, nullptr);
}

ComPtr<ContextMenuRequestedArgs> View::FireContextMenuRequested(const std::vector<std::string>& names) {
  ComPtr<ContextMenuRequestedArgs> args;
  args.Attach(new ContextMenuRequestedArgs(names));
  if (auto* h = HandlerOf<ICoreWebView2ContextMenuRequestedEventHandler>("ContextMenuRequested"))
    h->Invoke(this, args.Get());
  return args;
}

HRESULT View::get_Settings(ICoreWebView2Settings** value) {
  *value = settings.Get();
  settings->AddRef();
  return S_OK;
}
HRESULT View::get_Source(LPWSTR* uri) { return Give(uri, source); }
// The call is recorded in every case, with a null address noted as empty text. Events follow only
// if Browse gave this view a window; otherwise the test has to fire them itself.
HRESULT View::Navigate(LPCWSTR uri) {
  std::string url = win32::Utf8(uri ? uri : L"");
  calls.push_back("Navigate " + url);
  if (window_) Load(url, false, false);
  return S_OK;
}
// The markup is recorded but not rendered. A browsing view loads it as about:blank and so paints
// it in that page's colour.
HRESULT View::NavigateToString(LPCWSTR html) {
  calls.push_back("NavigateToString " + win32::Utf8(html ? html : L""));
  if (window_) Load("about:blank", false, true);
  return S_OK;
}
// Recorded only: steps already queued by Load carry on after a Stop.
HRESULT View::Stop() {
  calls.push_back("Stop");
  return S_OK;
}
HRESULT View::Reload() {
  calls.push_back("Reload");
  return S_OK;
}
// The script is logged but not run, and the completion handler is never called, so a host waiting
// for a result would wait forever.
HRESULT View::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler*) {
  calls.push_back("ExecuteScript " + win32::Utf8(script ? script : L""));
  return S_OK;
}
HRESULT View::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
  documentScripts.push_back(script ? script : L"");
  // Ids run "script1", "script2" and so on. The step captures the string by value, since the
  // pointer passed to the handler must be valid when the step runs, long after this call has
  // returned.
  std::wstring id = L"script" + std::to_wstring(++nextScript_);
  ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler> done(handler);
  Later([done, id] {
    if (done) done->Invoke(S_OK, id.c_str());
  });
  return S_OK;
}
HRESULT View::RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) {
  calls.push_back("RemoveScript " + win32::Utf8(id ? id : L""));
  return S_OK;
}
HRESULT View::get_StatusBarText(LPWSTR* value) { return Give(value, statusBarText); }
HRESULT View::get_Profile(ICoreWebView2Profile** value) {
  *value = profile.Get();
  profile->AddRef();
  return S_OK;
}

// ---- A browsing view.

void View::Browse(HWND parent) {
  static const wchar_t kClass[] = L"WebView2FakePage";
  static bool registered = false;
  // A window class can be registered just once per process under one name, so later views reuse
  // the first registration.
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &View::PageProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    ::RegisterClassW(&wc);
    registered = true;
  }
  // The window starts hidden and with no size; Place gives it both. Its user data is filled in
  // only after creation, so messages sent during creation reach PageProc with no view attached.
  window_ = ::CreateWindowExW(0, kClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Turns edges into a size: left 10, top 20, right 110, bottom 70 gives 100 by 50 at (10, 20).
// Showing uses SW_SHOWNA so that the page does not take activation from the host. A view without a
// window ignores the call.
void View::Place(const RECT& bounds, bool visible) {
  if (!window_) return;
  ::MoveWindow(window_, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
  ::ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

// Can be called repeatedly, as both the controller and the destructor do. The user data is cleared
// first so that messages sent during destruction no longer reach this view. The window may already
// be gone, because destroying a parent destroys its children, hence the IsWindow check. Load steps
// still in the queue find window_ null and stop.
void View::Close() {
  if (window_) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    if (::IsWindow(window_)) ::DestroyWindow(window_);
  }
  window_ = nullptr;
}

// A navigation begun by the page itself, so unlike Navigate it leaves no entry in calls.
void View::PageNavigates(const std::string& url, bool userInitiated) { Load(url, userInitiated, false); }

// As the browser does: start (which the host may cancel), commit, complete,
// each a step of its own.
void View::Load(const std::string& url, bool userInitiated, bool ours) {
  // The id is taken when the load is requested, not when the step runs, so ids follow the order of
  // the requests.
  UINT64 id = ++nextNavigation_;
  auto alive = std::weak_ptr<bool>(alive_);
  // The queued steps hold a reference, so the view cannot be destroyed under them. It can still be
  // closed between two steps, which is why each one checks again before it fires anything.
  ComPtr<View> self(this);
  Later([self, alive, url, userInitiated, ours, id] {
    if (alive.expired() || !self->window_) return;
    // A cancelled load ends in this same step: completion reports failure with OPERATION_CANCELED,
    // no content-loading event is raised, and source keeps the previous page.
    if (self->FireNavigationStarting({url, userInitiated, false, id})->cancel) {
      self->FireNavigationCompleted({id, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED, 0});
      return;
    }
    Later([self, alive, url, ours, id] {
      if (alive.expired() || !self->window_) return;
      // The source changes only at commit, so a host asking for it during the starting event still
      // sees the old page. The repaint that follows picks up the new page's colour.
      self->source = ours ? "about:blank" : url;
      ::InvalidateRect(self->window_, nullptr, TRUE);
      self->FireContentLoading(id);
      Later([self, alive, id] {
        if (!alive.expired() && self->window_) self->FireNavigationCompleted({id, true});
      });
    });
  });
}

LRESULT CALLBACK View::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until Browse has stored the view and again once Close has cleared it, so the cases below
  // must allow for that.
  auto* self = reinterpret_cast<View*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    // Claims the background is already erased, since WM_PAINT fills the whole client area; erasing
    // first would only cause flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint also marks the area as painted; without it Windows would keep sending WM_PAINT.
      HDC dc = ::BeginPaint(window, &paint);
      HBRUSH brush = ::CreateSolidBrush(PageColour(self ? self->source : std::string()));
      RECT client;
      ::GetClientRect(window, &client);
      ::FillRect(dc, &client, brush);
      ::DeleteObject(brush);
      ::EndPaint(window, &paint);
      return 0;
    }
    // A click anywhere on the login page counts as pressing the link. It loads the game page on
    // the same origin as a user-initiated navigation, so the host's starting handler runs and may
    // cancel it. Clicks on other pages do nothing.
    case WM_LBUTTONDOWN:
      // The login page's server link.
      if (self && self->source.find("wdlogin") != std::string::npos)
        self->PageNavigates(OriginOf(self->source) + "/game?server_id=1", true);
      return 0;
    default: return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

// ---- Controllers and the environment.

Controller::Controller(ComPtr<View> v)
    : Fake({&IID_ICoreWebView2Controller, &IID_ICoreWebView2Controller2, &IID_ICoreWebView2Controller3}),
      view(std::move(v)) {}
HRESULT Controller::get_IsVisible(BOOL* value) { return Give(value, visible); }
// Visibility and bounds are both remembered and applied together, so the host may set them in
// either order and the second call does not undo the first.
HRESULT Controller::put_IsVisible(BOOL value) {
  visible = value;
  view->Place(bounds, visible);
  return S_OK;
}
HRESULT Controller::get_Bounds(RECT* value) {
  *value = bounds;
  return S_OK;
}
HRESULT Controller::put_Bounds(RECT value) {
  bounds = value;
  view->Place(bounds, visible);
  return S_OK;
}
// The request is counted even when there is no page window to receive the focus.
HRESULT Controller::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) {
  ++focusMoves;
  if (view->PageWindow()) ::SetFocus(view->PageWindow());
  return S_OK;
}
// Destroys the page window but not the view object, which lives on for anyone still holding a
// reference. From here on get_CoreWebView2 fails.
HRESULT Controller::Close() {
  closed = true;
  view->Close();
  return S_OK;
}
HRESULT Controller::get_CoreWebView2(ICoreWebView2** value) {
  if (closed) return E_FAIL;
  *value = view.Get();
  view->AddRef();
  return S_OK;
}
HRESULT Controller::get_RasterizationScale(double* value) {
  *value = scale;
  return S_OK;
}
// Stored for tests to read; the bounds and the page window are not rescaled.
HRESULT Controller::put_RasterizationScale(double value) {
  scale = value;
  return S_OK;
}
HRESULT Controller::get_ShouldDetectMonitorScaleChanges(BOOL* value) { return Give(value, detectsMonitorScale); }
HRESULT Controller::put_ShouldDetectMonitorScaleChanges(BOOL value) {
  detectsMonitorScale = value;
  return S_OK;
}

namespace {
// A view of a runtime that knows only the first interface.
class OldView final : public Fake<StubICoreWebView2> {
 public:
  OldView() : Fake({&IID_ICoreWebView2}) {}
};
}  // namespace

OldController::OldController() : Fake({&IID_ICoreWebView2Controller}) {}
// Makes a new view on each call, and the caller takes over its reference; the controller keeps
// none.
HRESULT OldController::get_CoreWebView2(ICoreWebView2** value) {
  *value = new OldView;
  return S_OK;
}
HRESULT OldController::Close() {
  closed = true;
  return S_OK;
}

// The flag decides whether views created later get a real page window and navigate by themselves,
// or merely record calls.
Environment::Environment(bool browsing) : Fake({&IID_ICoreWebView2Environment}), browsing_(browsing) {}

HRESULT Environment::CreateCoreWebView2Controller(HWND parent,
                                                  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  // The handler is the only way to deliver the controller, so a missing one is refused at once,
  // before anything is queued.
  if (!handler) return E_POINTER;
  ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> done(handler);
  ComPtr<Environment> self(this);
  Later([self, done, parent] {
    // The result is read when the step runs, so a test can still set failWith after this call, as
    // long as messages have not been pumped yet. On failure no view or controller is made.
    if (FAILED(self->failWith)) {
      done->Invoke(self->failWith, nullptr);
      return;
    }
    ComPtr<View> view;
    view.Attach(new View);
    if (self->browsing_) view->Browse(parent);
    ComPtr<Controller> controller;
    controller.Attach(new Controller(view));
    // Stored before the handler is called, so a test can reach the controller even if the host
    // drops it. This reference lasts until the entry is removed or the environment goes away.
    self->controllers.push_back(controller);
    done->Invoke(S_OK, controller.Get());
  });
  return S_OK;
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* value) { return Give(value, "130.0.2849.80"); }

// Gives empty text for null options, a failed call or a null version. The string is converted
// before it is freed, and CoTaskMemFree accepts null, so one path covers both cases.
std::string EnvironmentOptionsRead::TargetVersion(ICoreWebView2EnvironmentOptions* options) {
  LPWSTR version = nullptr;
  if (!options || FAILED(options->get_TargetCompatibleBrowserVersion(&version))) return {};
  std::string text = win32::Utf8(version ? version : L"");
  ::CoTaskMemFree(version);
  return text;
}

}  // namespace webview2_fakes
