#include "browser/engine/webview2/webview2_engine.h"

#include <commctrl.h>
#include <mshtmhst.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>

#include "log/player_log.h"
#include "browser/engine/page_rules/page_rules.h"
#include "browser/engine/webview2/com_handler.h"
#include "browser/engine/webview2/environment_options.h"
#include "browser/engine/webview2/failure_reason.h"
#include "browser/engine/webview2/page_scripts.h"
#include "browser/engine/webview2/quiet_rules.h"
#include "browser/web_address.h"
#include "win32/text_encoding.h"

namespace browser::webview2 {
namespace {

using Microsoft::WRL::ComPtr;
using page_rules::Destination;

constexpr UINT_PTR kSubclassId = 0x2E92;
constexpr UINT_PTR kRetryTimer = 0x2E92;

std::vector<WebView2Engine*>& LiveEngines() {
  static std::vector<WebView2Engine*> engines;
  return engines;
}

// A JavaScript string literal of `text`.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (unsigned char c : text) {
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "'";
}

bool IsEmptyPage(const std::string& url) { return url == "about:blank"; }

// scheme://host[:port] of a web address, in lower case; empty for another.
std::string OriginOf(const std::string& url) {
  if (!IsWebAddress(url)) return {};
  std::size_t start = url.find("://") + 3;
  std::string origin = url.substr(0, url.find_first_of("/?#", start));
  for (char& c : origin)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return origin;
}

template <class Args>
std::string UriOf(Args* args) {
  LPWSTR uri = nullptr;
  if (!args || FAILED(args->get_Uri(&uri))) return {};
  return TakeString(uri);
}

template <class Args>
bool UserInitiated(Args* args) {
  BOOL user = FALSE;
  return args && SUCCEEDED(args->get_IsUserInitiated(&user)) && user;
}

}  // namespace

std::unique_ptr<WebView2Engine> WebView2Engine::Create(HWND pane, EngineEvents* events,
                                                       ICoreWebView2Controller* controller, Options options,
                                                       std::string* why) {
  std::unique_ptr<WebView2Engine> engine(new WebView2Engine(pane, events, std::move(options)));
  if (!engine->Connect(controller, why)) return nullptr;
  return engine;
}

WebView2Engine::WebView2Engine(HWND pane, EngineEvents* events, Options options)
    : pane_(pane), events_(events), options_(std::move(options)) {}

WebView2Engine::~WebView2Engine() {
  DropPosted(this);
  CancelRetry();
  Unconnect();
  if (pane_) ::RemoveWindowSubclass(pane_, &WebView2Engine::PaneSubclass, kSubclassId);
}

// Every handler removed, the controller closed: nothing of WebView2's is left.
void WebView2Engine::Unconnect() {
  std::erase(LiveEngines(), this);
  subscriptions_.Clear();
  if (controller_) controller_->Close();
  controller_.Reset();
  view_.Reset();
  navigations_.clear();
  frameNavigations_.clear();
  scrollScriptId_.clear();
  scrollScriptWanted_ = false;
  loading_ = false;
}

bool WebView2Engine::Connect(ICoreWebView2Controller* controller, std::string* why) {
  ComPtr<ICoreWebView2> view;
  if (!controller || FAILED(controller->get_CoreWebView2(&view)) || !view) {
    if (why) *why = "WebView2 made no view";
    return false;
  }
  if (FAILED(Query(view.Get(), IID_ICoreWebView2_18, view_))) {
    if (why) *why = "the WebView2 runtime is older than " + win32::Utf8(kOldestCompatibleRuntime);
    return false;
  }
  controller_ = controller;
  Configure();
  std::erase(LiveEngines(), this);
  LiveEngines().push_back(this);
  ::SetWindowSubclass(pane_, &WebView2Engine::PaneSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  RECT client{};
  ::GetClientRect(pane_, &client);
  controller_->put_Bounds(client);
  controller_->put_IsVisible(TRUE);
  SetZoom(1.0);
  return true;
}

// What a page may do, and the events that say what it does.
void WebView2Engine::Configure() {
  RefuseWhatNoPageMayDo(view_.Get(), subscriptions_, alive_);
  ICoreWebView2_18* view = view_.Get();
  auto alive = std::weak_ptr<bool>(alive_);
  // Each handler runs only while the engine is there (the removal of its
  // registration in the destructor keeps it so; the guard is for a runtime
  // that delivers one already queued).
  auto guarded = [alive](auto body) {
    return [alive, body](auto*... args) -> HRESULT {
      if (!alive.expired()) body(args...);
      return S_OK;
    };
  };
  subscriptions_.On<ICoreWebView2NavigationStartingEventHandler, IID_ICoreWebView2NavigationStartingEventHandler>(
      view, &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
      guarded([this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) { NavigationStarting(args, true); }));
  subscriptions_.On<ICoreWebView2NavigationStartingEventHandler, IID_ICoreWebView2NavigationStartingEventHandler>(
      view, &ICoreWebView2::add_FrameNavigationStarting, &ICoreWebView2::remove_FrameNavigationStarting,
      guarded([this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) { NavigationStarting(args, false); }));
  subscriptions_.On<ICoreWebView2ContentLoadingEventHandler, IID_ICoreWebView2ContentLoadingEventHandler>(
      view, &ICoreWebView2::add_ContentLoading, &ICoreWebView2::remove_ContentLoading,
      guarded([this](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs* args) { ContentLoading(args); }));
  subscriptions_.On<ICoreWebView2NavigationCompletedEventHandler, IID_ICoreWebView2NavigationCompletedEventHandler>(
      view, &ICoreWebView2::add_NavigationCompleted, &ICoreWebView2::remove_NavigationCompleted,
      guarded([this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) { NavigationCompleted(args, true); }));
  subscriptions_.On<ICoreWebView2NavigationCompletedEventHandler, IID_ICoreWebView2NavigationCompletedEventHandler>(
      view, &ICoreWebView2::add_FrameNavigationCompleted, &ICoreWebView2::remove_FrameNavigationCompleted,
      guarded([this](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) { NavigationCompleted(args, false); }));
  subscriptions_.On<ICoreWebView2NewWindowRequestedEventHandler, IID_ICoreWebView2NewWindowRequestedEventHandler>(
      view, &ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
      guarded([this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) { NewWindowRequested(args); }));
  subscriptions_.On<ICoreWebView2ProcessFailedEventHandler, IID_ICoreWebView2ProcessFailedEventHandler>(
      view, &ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
      guarded([this](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) { ProcessFailed(args); }));
  subscriptions_.On<ICoreWebView2StatusBarTextChangedEventHandler, IID_ICoreWebView2StatusBarTextChangedEventHandler>(
      view, &ICoreWebView2_12::add_StatusBarTextChanged, &ICoreWebView2_12::remove_StatusBarTextChanged,
      guarded([this](ICoreWebView2*, IUnknown*) { StatusBarTextChanged(); }));
  subscriptions_.On<ICoreWebView2LaunchingExternalUriSchemeEventHandler, IID_ICoreWebView2LaunchingExternalUriSchemeEventHandler>(
      view, &ICoreWebView2_18::add_LaunchingExternalUriScheme, &ICoreWebView2_18::remove_LaunchingExternalUriScheme,
      guarded([this](ICoreWebView2*, ICoreWebView2LaunchingExternalUriSchemeEventArgs* args) {
        LaunchingExternalUriScheme(args);
      }));
  subscriptions_.On<ICoreWebView2BasicAuthenticationRequestedEventHandler, IID_ICoreWebView2BasicAuthenticationRequestedEventHandler>(
      view, &ICoreWebView2_10::add_BasicAuthenticationRequested, &ICoreWebView2_10::remove_BasicAuthenticationRequested,
      guarded([this](ICoreWebView2*, ICoreWebView2BasicAuthenticationRequestedEventArgs* args) {
        BasicAuthenticationRequested(args);
      }));
  ApplyHostFlags();
}

// The pane keeps the controller at its size and gives it the focus it gets,
// runs the retry, and takes the controller down while its window is there.
LRESULT CALLBACK WebView2Engine::PaneSubclass(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR data) {
  auto* self = reinterpret_cast<WebView2Engine*>(data);
  switch (message) {
    case WM_SIZE:
      if (self->controller_) self->controller_->put_Bounds(RECT{0, 0, LOWORD(lParam), HIWORD(lParam)});
      break;
    case WM_SETFOCUS:
      if (self->controller_) self->controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      break;
    case WM_TIMER:
      if (wParam != kRetryTimer) break;
      self->CancelRetry();
      self->Load(self->retryUrl_);
      return 0;
    case WM_DESTROY:
      self->CancelRetry();
      self->Unconnect();
      break;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(pane, &WebView2Engine::PaneSubclass, kSubclassId);
      self->pane_ = nullptr;
      break;
    default: break;
  }
  return ::DefSubclassProc(pane, message, wParam, lParam);
}

void WebView2Engine::Post(std::function<void(EngineEvents&)> deliver) {
  if (!events_ || !pane_) return;
  PostToPane(pane_, this, [this, deliver = std::move(deliver)] {
    if (events_) deliver(*events_);
  });
}

// ---- What the views ask.

void WebView2Engine::Navigate(const std::string& url) { Load(url); }

void WebView2Engine::Load(const std::string& url) {
  CancelRetry();
  awaited_ = url;
  // The launcher's page not yet on its way gives way to this load; one that
  // is shown stays, under its address, until this one commits.
  ++ourPage_;
  if (fault_ == Fault::Loading) fault_ = Fault::None;
  if (!view_) return;
  if (FAILED(view_->Navigate(win32::Utf16(url).c_str()))) Failed(url, "the address is not one the browser can load");
}

void WebView2Engine::Stop() {
  CancelRetry();
  awaited_.clear();
  loading_ = false;
  if (view_) view_->Stop();
}

// Navigates again: the views act on the events of each load, and the
// launcher's own page in place of a failed one is not what is reloaded.
void WebView2Engine::Reload() {
  std::string url = LocationUrl();
  if (!url.empty()) Load(url);
}

std::string WebView2Engine::LocationUrl() const {
  if (fault_ != Fault::None) return faultUrl_;
  if (shownUrl_.empty() || !view_) return shownUrl_;
  LPWSTR source = nullptr;
  if (FAILED(view_->get_Source(&source))) return shownUrl_;
  std::string url = TakeString(source);
  return url.empty() ? shownUrl_ : url;
}

// Runs in the top page, which sees the change at once.
bool WebView2Engine::Run(const std::string& body) {
  if (document_ != DocumentKind::Html || !view_) return false;
  std::string script = "(function () { " + body + " })();";
  return SUCCEEDED(view_->ExecuteScript(win32::Utf16(script).c_str(), nullptr));
}

bool WebView2Engine::SetBodyAttribute(const std::string& name, const std::string& value) {
  return Run("var b = document.body; if (b && b.tagName === 'BODY') b.setAttribute(" + Quoted(name) + ", " +
             Quoted(value) + ");");
}

bool WebView2Engine::SetBodyStyle(const std::string& property, const std::string& value) {
  return Run("var b = document.body; if (b) b.style[" + Quoted(property) + "] = " + Quoted(value) + ";");
}

// The page is laid out at the launcher's scale, never the monitor's alone:
// the caller decides, the engine follows no scale change by itself.
void WebView2Engine::SetZoom(double factor) {
  ComPtr<ICoreWebView2Controller3> scaled;
  if (!controller_ || FAILED(Query(controller_.Get(), IID_ICoreWebView2Controller3, scaled))) return;
  scaled->put_ShouldDetectMonitorScaleChanges(FALSE);
  scaled->put_RasterizationScale(factor);
}

void WebView2Engine::Disconnect() {
  events_ = nullptr;
  DropPosted(this);
  CancelRetry();
  awaited_.clear();
  if (view_) view_->Stop();
}

// The view's flags as a script in each new top document.
void WebView2Engine::ApplyHostFlags() {
  hostFlags_ = events_ ? events_->HostFlags() : 0;
  bool want = hostFlags_ & DOCHOSTUIFLAG_SCROLL_NO;
  if (want == scrollScriptWanted_ || !view_) return;
  scrollScriptWanted_ = want;
  if (!want) {
    if (!scrollScriptId_.empty()) view_->RemoveScriptToExecuteOnDocumentCreated(scrollScriptId_.c_str());
    scrollScriptId_.clear();
    return;
  }
  auto alive = std::weak_ptr<bool>(alive_);
  view_->AddScriptToExecuteOnDocumentCreated(
      kNoScrollBarsScript, MakeHandler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                                       IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
                               [this, alive](HRESULT result, LPCWSTR id) {
                                 if (!alive.expired() && SUCCEEDED(result) && id) scrollScriptId_ = id;
                                 return S_OK;
                               })
                               .Get());
}

// ---- What WebView2 reports.

void WebView2Engine::NavigationStarting(ICoreWebView2NavigationStartingEventArgs* args, bool top) {
  std::string url = UriOf(args);
  bool user = UserInitiated(args);
  UINT64 id = 0;
  args->get_NavigationId(&id);
  Destination destination = page_rules::DestinationOf(url, user);
  if (destination == Destination::MailProgram) {
    args->put_Cancel(TRUE);
    if (MayOpenOutside(user, url)) OpenOutside(url);
    return;
  }
  if (!top) {
    if (destination == Destination::Drop) {
      args->put_Cancel(TRUE);
      return;
    }
    frameNavigations_[id] = url;
    return;
  }
  // The empty page the launcher's own is shown in.
  if (fault_ == Fault::Loading && !IsWebAddress(url)) {
    navigations_[id] = Navigation{url, true};
    return;
  }
  // The top page shows web addresses (and the empty page) only.
  if (!IsWebAddress(url) && !IsEmptyPage(url)) {
    args->put_Cancel(TRUE);
    // The page the program asked for went there before it committed (a
    // redirect to a local file): that page failed.
    if (!awaited_.empty())
      Failed(awaited_, "it went to an address the launcher does not show: " + page_rules::ForLine(url));
    return;
  }
  if (int port = page_rules::RefusedPort(url)) {
    args->put_Cancel(TRUE);
    Failed(url, "the browser does not connect to port " + std::to_string(port));
    return;
  }
  loading_ = true;
  topUrl_ = url;
  navigations_[id].url = url;  // a redirect keeps its navigation's id
  ApplyHostFlags();
}

// The commit the views hear (and the hand-over needs): the new document is
// there, before its content and scripts.
void WebView2Engine::ContentLoading(ICoreWebView2ContentLoadingEventArgs* args) {
  UINT64 id = 0;
  BOOL errorPage = FALSE;
  args->get_NavigationId(&id);
  args->get_IsErrorPage(&errorPage);
  auto it = navigations_.find(id);
  if (it == navigations_.end()) return;
  if (it->second.ours) {
    if (fault_ != Fault::Loading) return;
    fault_ = Fault::Shown;
    document_ = DocumentKind::Html;
    Post([url = faultUrl_](EngineEvents& e) { e.NavigationCommitted(url, true); });
    return;
  }
  // The browser's own error page is off; its empty stand-in is no page, and
  // the completion says why.
  if (errorPage) return;
  it->second.committed = true;
  std::string url = it->second.url;
  fault_ = Fault::None;
  CancelRetry();
  awaited_.clear();
  shownUrl_ = url;
  document_ = DocumentKind::Html;
  Post([url](EngineEvents& e) { e.NavigationCommitted(url, true); });
}

void WebView2Engine::NavigationCompleted(ICoreWebView2NavigationCompletedEventArgs* args, bool top) {
  UINT64 id = 0;
  BOOL success = FALSE;
  COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  args->get_NavigationId(&id);
  args->get_IsSuccess(&success);
  args->get_WebErrorStatus(&status);
  if (!top) {
    auto frame = frameNavigations_.find(id);
    if (frame == frameNavigations_.end()) return;
    std::string url = frame->second;
    frameNavigations_.erase(frame);
    // A frame that failed shows nothing of the browser's; the top page stays.
    if (!success) return;
    Post([url](EngineEvents& e) {
      e.NavigationCommitted(url, false);
      e.DocumentComplete(url, false);
    });
    return;
  }
  auto it = navigations_.find(id);
  if (it == navigations_.end()) return;
  Navigation navigation = it->second;
  navigations_.erase(it);
  loading_ = !navigations_.empty();
  if (navigation.ours) {
    if (success && fault_ == Fault::Shown)
      Post([url = faultUrl_](EngineEvents& e) { e.DocumentComplete(url, true); });
    else if (!success)
      ::OutputDebugStringA("the launcher's page in place of the failed one cannot be shown");
    return;
  }
  // A page the server sent shows, an HTTP error page too, as in a browser.
  if (success || navigation.committed) {
    Post([url = navigation.url](EngineEvents& e) { e.DocumentComplete(url, true); });
    return;
  }
  // Stopped on purpose (a hand-over, a new address): nothing failed.
  if (status == COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED) return;
  int http = 0;
  if (ComPtr<ICoreWebView2NavigationCompletedEventArgs2> more;
      SUCCEEDED(Query(args, IID_ICoreWebView2NavigationCompletedEventArgs2, more)))
    more->get_HttpStatusCode(&http);
  Failed(navigation.url, NavigationFailure(status, http));
}

// `url` failed for `reason`: a line for the player's log, the launcher's page
// in the view, and a retry.
void WebView2Engine::Failed(const std::string& url, const std::string& reason) {
  SayToPlayerLog("cannot load " + page_rules::ForLine(url) + ": " + page_rules::ForLine(reason));
  awaited_.clear();
  ShowOurPage(url, page_rules::LoadFailedPage(url, reason, page_rules::Retry::ByLauncher));
  CancelRetry();
  if (IsWebAddress(url) && pane_) {
    retryUrl_ = url;
    retrying_ = ::SetTimer(pane_, kRetryTimer, options_.retryMs, nullptr) != 0;
  }
}

// The launcher's page under `url`: shown from the message loop, never inside
// WebView2's event.
void WebView2Engine::ShowOurPage(const std::string& url, const std::string& html) {
  fault_ = Fault::Loading;
  faultUrl_ = url;
  int asked = ++ourPage_;
  if (!pane_) return;
  PostToPane(pane_, this, [this, asked, html] {
    if (asked != ourPage_ || fault_ != Fault::Loading || !view_) return;
    view_->NavigateToString(win32::Utf16(html).c_str());
  });
}

void WebView2Engine::CancelRetry() {
  if (retrying_ && pane_) ::KillTimer(pane_, kRetryTimer);
  retrying_ = false;
}

// A page's process that ended or hung is loaded again, within the budget
// (the legacy control's page took the launcher with it); past it, a page
// says what happened. A frame's process takes nothing of the top page's.
void WebView2Engine::ProcessFailed(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED;
  args->get_ProcessFailedKind(&kind);
  SayToPlayerLog(ProcessFailure(kind));
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
    if (pane_) PostToPane(pane_, this, [this] { BrowserEnded(); });
    return;
  }
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE)
    return;
  std::string url = !awaited_.empty() ? awaited_ : fault_ != Fault::None ? faultUrl_ : shownUrl_;
  if (url.empty() || !pane_) return;
  if (!reloads_.Spend(static_cast<std::int64_t>(::GetTickCount64()))) {
    ShowOurPage(url, page_rules::CrashedPage(url));
    return;
  }
  PostToPane(pane_, this, [this, url] { Load(url); });
}

// The browser process took the view with it: a new process and controller,
// and the page again, within the budget.
void WebView2Engine::BrowserEnded() {
  std::string url = !awaited_.empty() ? awaited_ : LocationUrl();
  Unconnect();
  document_ = DocumentKind::None;
  if (!options_.remake || !restarts_.Spend(static_cast<std::int64_t>(::GetTickCount64()))) {
    SayToPlayerLog("the WebView2 browser process kept ending: no page can be shown");
    return;
  }
  auto alive = std::weak_ptr<bool>(alive_);
  options_.remake([this, alive, url](ICoreWebView2Controller* controller) {
    if (alive.expired()) {
      if (controller) controller->Close();
      return;
    }
    std::string why;
    if (!controller || !pane_ || !Connect(controller, &why)) {
      if (controller) controller->Close();
      return;
    }
    if (!url.empty()) Load(url);
  });
}

void WebView2Engine::StatusBarTextChanged() {
  LPWSTR text = nullptr;
  if (!view_ || FAILED(view_->get_StatusBarText(&text))) return;
  std::string status = TakeString(text);
  if (status == statusText_) return;
  statusText_ = status;
  Post([status](EngineEvents& e) { e.StatusTextChanged(status); });
}

// Never inside the launcher: the view decides, and what it lets go on leaves
// for the player's browser, on their own action.
void WebView2Engine::NewWindowRequested(ICoreWebView2NewWindowRequestedEventArgs* args) {
  args->put_Handled(TRUE);
  std::string url = UriOf(args);
  bool user = UserInitiated(args);
  bool outside = page_rules::GoesToDesktop(url, user) && MayOpenOutside(user, url);
  std::string referrer = LocationUrl();
  DWORD flags = user ? NWMF_USERINITED : 0;
  Post([this, url, referrer, flags, outside](EngineEvents& e) {
    if (!e.NewWindowRequested(url, referrer, flags) && outside) OpenOutside(url);
  });
}

// Another program never starts from a page; mail goes through our own path.
void WebView2Engine::LaunchingExternalUriScheme(ICoreWebView2LaunchingExternalUriSchemeEventArgs* args) {
  args->put_Cancel(TRUE);
  std::string url = UriOf(args);
  bool user = UserInitiated(args);
  if (page_rules::DestinationOf(url, user) == Destination::MailProgram && MayOpenOutside(user, url)) OpenOutside(url);
}

// Only the top page's own site may ask for a login in WebView2's box: a frame
// or a resource of another site gets none (its request fails), so no page can
// show a box with another site's words over the launcher's.
void WebView2Engine::BasicAuthenticationRequested(ICoreWebView2BasicAuthenticationRequestedEventArgs* args) {
  std::string url = UriOf(args);
  std::string top = OriginOf(topUrl_);
  if (!top.empty() && OriginOf(url) == top) return;
  args->put_Cancel(TRUE);
  ::OutputDebugStringA(("a login box of another site refused: " + page_rules::ForLine(url)).c_str());
}

// WebView2's input never passes the launcher's loop (its windows are the
// browser's): the player's action is the one WebView2 reports with the
// request, and each action opens one thing.
bool WebView2Engine::MayOpenOutside(bool userInitiated, const std::string& url) {
  std::int64_t now = static_cast<std::int64_t>(::GetTickCount64());
  if (userInitiated) openings_.FreshKeyPressed(now);
  page_rules::OutsideOpenings::Verdict verdict = openings_.Ask(now);
  if (verdict == page_rules::OutsideOpenings::Verdict::DropAndSay)
    ::OutputDebugStringA(("dropped, one opening per action of the player's: " + page_rules::ForLine(url)).c_str());
  return verdict == page_rules::OutsideOpenings::Verdict::Open;
}

void WebView2Engine::OpenOutside(const std::string& url) {
  if (options_.openOutside) options_.openOutside(page_rules::ForDesktop(url));
}

// ---- The profile every view shares.

bool WebView2Engine::ClearProfileCache() {
  for (WebView2Engine* engine : LiveEngines()) {
    ComPtr<ICoreWebView2_13> view;
    ComPtr<ICoreWebView2Profile> profile;
    ComPtr<ICoreWebView2Profile2> clearing;
    if (!engine->view_ || FAILED(Query(engine->view_.Get(), IID_ICoreWebView2_13, view)) || FAILED(view->get_Profile(&profile)) || !profile ||
        FAILED(Query(profile.Get(), IID_ICoreWebView2Profile2, clearing)))
      continue;
    HRESULT result = clearing->ClearBrowsingData(
        COREWEBVIEW2_BROWSING_DATA_KINDS_DISK_CACHE,
        MakeHandler<ICoreWebView2ClearBrowsingDataCompletedHandler, IID_ICoreWebView2ClearBrowsingDataCompletedHandler>(
            [](HRESULT done) {
              if (FAILED(done)) SayToPlayerLog("the browser's cache could not be cleared");
              return S_OK;
            })
            .Get());
    return SUCCEEDED(result);
  }
  return false;
}

}  // namespace browser::webview2
