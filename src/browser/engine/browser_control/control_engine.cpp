#include "browser/engine/browser_control/control_engine.h"

#include <commctrl.h>
#include <shobjidl.h>

#include "browser/engine/browser_control/navigate_error_reason.h"
#include "browser/engine/browser_control/page_document.h"
#include "log/player_log.h"
#include "browser/engine/browser_control/status_text.h"
#include "browser/engine/page_rules/page_rules.h"
#include "browser/web_address.h"

namespace browser::control {
namespace {

using page_rules::Destination;

// The empty page the launcher's own pages are written into.
constexpr char kFaultHost[] = "about:blank";
constexpr UINT_PTR kSubclassId = 0x2E91;
constexpr UINT_PTR kRetryTimer = 0x2E91;

bool IsButtonPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK: return true;
    default: return false;
  }
}

}  // namespace

std::unique_ptr<ControlEngine> ControlEngine::Create(HWND pane, EngineEvents* events, const MakeControl& make,
                                                     Options options) {
  std::unique_ptr<ControlEngine> engine(new ControlEngine(pane, events, std::move(options)));
  engine->control_ = make(pane, *engine, *engine);
  if (!engine->control_) return nullptr;
  RECT client{};
  ::GetClientRect(pane, &client);
  engine->control_->Place(client);
  return engine;
}

ControlEngine::ControlEngine(HWND pane, EngineEvents* events, Options options)
    : pane_(pane), events_(events), options_(std::move(options)) {
  ::SetWindowSubclass(pane_, &ControlEngine::PaneSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ControlEngine::~ControlEngine() {
  DropPosted(this);
  CancelRetry();
  ::RemoveWindowSubclass(pane_, &ControlEngine::PaneSubclass, kSubclassId);
  control_.reset();
}

// The pane keeps the control at its size, runs the retry, and takes the
// control down while the control's window is still there.
LRESULT CALLBACK ControlEngine::PaneSubclass(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR data) {
  auto* self = reinterpret_cast<ControlEngine*>(data);
  switch (message) {
    case WM_SIZE:
      if (self->control_) self->control_->Place(RECT{0, 0, LOWORD(lParam), HIWORD(lParam)});
      break;
    case WM_TIMER:
      if (wParam != kRetryTimer) break;
      self->CancelRetry();
      self->Load(self->retryUrl_);
      return 0;
    case WM_DESTROY:
      self->CancelRetry();
      self->control_.reset();
      break;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(pane, &ControlEngine::PaneSubclass, kSubclassId);
      break;
    default: break;
  }
  return ::DefSubclassProc(pane, message, wParam, lParam);
}

void ControlEngine::Post(std::function<void(EngineEvents&)> deliver) {
  if (!events_) return;
  PostToPane(pane_, this, [this, deliver = std::move(deliver)] {
    if (events_) deliver(*events_);
  });
}

// ---- What the views ask.

void ControlEngine::Navigate(const std::string& url) {
  leaving_ = true;
  Load(url);
}

void ControlEngine::Load(const std::string& url) {
  CancelRetry();
  fault_ = Fault::None;
  awaited_ = url;
  if (control_) control_->Navigate(url);
}

void ControlEngine::Stop() {
  CancelRetry();
  awaited_.clear();
  leaving_ = false;
  if (control_) control_->Stop();
}

// Navigates again: the control's own refresh reports no navigation, and the
// views act on the events of each load.
void ControlEngine::Reload() {
  std::string url = LocationUrl();
  if (url.empty()) return;
  leaving_ = true;
  Load(url);
}

void ControlEngine::SetSilent(bool silent) {
  silent_ = silent;
  if (control_) control_->SetSilent(silent);
}

void ControlEngine::SetZoom(double factor) {
  zoomPercent_ = static_cast<int>(factor * 100 + 0.5);
  if (control_) control_->Zoom(zoomPercent_);
}

bool ControlEngine::Busy() const { return control_ && control_->Busy(); }

std::string ControlEngine::LocationUrl() const {
  if (fault_ != Fault::None) return faultUrl_;
  return control_ ? control_->LocationUrl() : std::string();
}

namespace {
// The top document for one call, released after it.
struct TopDocumentOf {
  explicit TopDocumentOf(const Control* control) : document(control ? control->Document() : nullptr) {}
  ~TopDocumentOf() {
    if (document) document->Release();
  }
  TopDocumentOf(const TopDocumentOf&) = delete;
  TopDocumentOf& operator=(const TopDocumentOf&) = delete;
  IDispatch* document;
};
}  // namespace

DocumentKind ControlEngine::TopDocument() const { return KindOf(TopDocumentOf(control_.get()).document); }
BodyKind ControlEngine::TopBody() const { return BodyOf(TopDocumentOf(control_.get()).document); }

bool ControlEngine::SetBodyAttribute(const std::string& name, const std::string& value) {
  return control::SetBodyAttribute(TopDocumentOf(control_.get()).document, name, value);
}

bool ControlEngine::SetBodyStyle(const std::string& property, const std::string& value) {
  return control::SetBodyStyle(TopDocumentOf(control_.get()).document, property, value);
}

// The player's presses in the page count as their actions (the control
// tells no gesture with a navigation); keys go to the control first, so
// that the page's own keys (Tab between its fields) work inside a dialog.
bool ControlEngine::PreTranslateInput(MSG* msg) {
  if (!control_ || !msg || !msg->hwnd || (msg->hwnd != pane_ && !::IsChild(pane_, msg->hwnd))) return false;
  if (IsButtonPress(msg->message)) openings_.ButtonPressed(options_.nowMs());
  bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  if (keyDown && !(msg->lParam & (1 << 30))) openings_.FreshKeyPressed(options_.nowMs());
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
  return control_->TranslateKey(msg);
}

void ControlEngine::Disconnect() {
  events_ = nullptr;
  DropPosted(this);
  CancelRetry();
  awaited_.clear();
  if (control_) control_->Stop();
}

// ---- What the control reports.

bool ControlEngine::IsOurFaultHost(IDispatch* window, const std::string& url) const {
  return fault_ != Fault::None && url == kFaultHost && control_ && control_->IsTopWindow(window);
}

void ControlEngine::BeforeNavigate(IDispatch* window, const std::string& url, bool& cancel) {
  if (fault_ == Fault::Loading && IsOurFaultHost(window, url)) return;
  // Counted against the player's actions where it leaves the launcher.
  Destination destination = page_rules::DestinationOf(url, true);
  bool top = control_ && control_->IsTopWindow(window);
  if (destination == Destination::Drop) {
    cancel = true;
    // The page the program asked for went there before it committed (a
    // redirect to a local file): that page failed.
    if (top && !awaited_.empty())
      Failed(awaited_, page_rules::SentOnReason(page_rules::ForLine(url)));
    return;
  }
  if (destination == Destination::MailProgram) {
    cancel = true;
    if (MayOpenOutside(url)) OpenOutside(url);
    return;
  }
  if (!top) return;
  if (int port = page_rules::RefusedPort(url)) {
    cancel = true;
    Failed(url, "the browser does not connect to port " + std::to_string(port));
  }
}

void ControlEngine::NavigateComplete(IDispatch* window, const std::string& url) {
  bool top = control_ && control_->IsTopWindow(window);
  if (top && zoomPercent_ != 100) control_->Zoom(zoomPercent_);
  if (top && IsOurFaultHost(window, url)) {
    if (fault_ == Fault::Loading) Post([url = faultUrl_](EngineEvents& e) { e.NavigationCommitted(url, true); });
    return;
  }
  if (!top) {
    Post([url](EngineEvents& e) { e.NavigationCommitted(url, false); });
    return;
  }
  fault_ = Fault::None;
  CancelRetry();
  awaited_.clear();
  leaving_ = false;
  Post([url](EngineEvents& e) { e.NavigationCommitted(url, true); });
}

// The launcher's page is written once its empty page is there, from the
// message loop rather than inside the control's event.
void ControlEngine::DocumentComplete(IDispatch* window, const std::string& url) {
  bool top = control_ && control_->IsTopWindow(window);
  if (top && IsOurFaultHost(window, url)) {
    if (fault_ != Fault::Loading) return;
    fault_ = Fault::Shown;
    PostToPane(pane_, this, [this] {
      if (fault_ != Fault::Shown || !control_) return;
      TopDocumentOf empty(control_.get());
      WriteHtml(empty.document, faultPage_);
      if (events_) events_->DocumentComplete(faultUrl_, true);
    });
    return;
  }
  Post([url, top](EngineEvents& e) { e.DocumentComplete(url, top); });
}

void ControlEngine::StatusTextChange(const std::string& text) {
  if (!IsLinkText(text) || text == statusText_) return;
  statusText_ = text;
  Post([text](EngineEvents& e) { e.StatusTextChanged(text); });
}

// Never inside the launcher: the view decides, and what it lets go on leaves
// for the player's browser, on their own click (NWMF_USERINITED: a click or
// a key; NWMF_USERREQUESTED: Shift and a click).
void ControlEngine::NewWindow(const std::string& url, const std::string& context, DWORD flags, bool& cancel) {
  cancel = true;
  bool userAction = flags & (NWMF_USERINITED | NWMF_USERREQUESTED);
  bool outside = page_rules::GoesToDesktop(url, userAction) && MayOpenOutside(url);
  std::string referrer = context.empty() ? LocationUrl() : context;
  Post([this, url, referrer, flags, outside](EngineEvents& e) {
    if (!e.NewWindowRequested(url, referrer, flags) && outside) OpenOutside(url);
  });
}

// The control's own error page never shows (in a frame neither); a failed
// top page gives way to the launcher's. A second error for the page that
// failed, and the empty page that cannot be had where no engine renders,
// change nothing.
void ControlEngine::NavigateError(IDispatch* window, const std::string& url, LONG status, bool& cancel) {
  cancel = true;
  if (!control_ || !control_->IsTopWindow(window) || status == E_ABORT) return;
  if (IsOurFaultHost(window, url)) {
    ::OutputDebugStringA("the launcher's page in place of the failed one cannot be shown");
    return;
  }
  if (fault_ != Fault::None && url == faultUrl_) return;
  Failed(url, NavigateErrorReason(status));
}

void ControlEngine::FileDownload(bool activeDocument, bool& cancel) {
  // An active document is a page the control shows, not a file it saves.
  if (activeDocument) return;
  cancel = true;
  ::OutputDebugStringA("download cancelled");
}

// A page's window.close() would take the launcher's view with it.
void ControlEngine::WindowClosing(bool, bool& cancel) {
  cancel = true;
  ::OutputDebugStringA("a page's request to close its window refused");
}

// `url` failed for `reason`: a line for the player's log, the launcher's
// page in the view (posted: the control is inside its event), and a retry.
void ControlEngine::Failed(const std::string& url, const std::string& reason) {
  SayToPlayerLog("cannot load " + page_rules::ForLine(url) + ": " + page_rules::ForLine(reason));
  awaited_.clear();
  leaving_ = false;
  fault_ = Fault::Pending;
  faultUrl_ = url;
  faultPage_ = page_rules::LoadFailedPage(url, reason, page_rules::Retry::ByLauncher);
  // Where the control has no engine to show pages with, its empty page
  // cannot be had either (Wine's control took ten seconds to say so).
  if (control_ && control_->ShowsPages()) {
    PostToPane(pane_, this, [this] {
      if (fault_ != Fault::Pending || !control_) return;
      fault_ = Fault::Loading;
      control_->Navigate(kFaultHost);
    });
  } else if (!saidNoEngine_) {
    saidNoEngine_ = true;
    SayToPlayerLog("the browser control has no HTML engine here: no page can be shown");
  }
  CancelRetry();
  if (IsWebAddress(url)) {
    retryUrl_ = url;
    retrying_ = ::SetTimer(pane_, kRetryTimer, options_.retryMs, nullptr) != 0;
  }
}

void ControlEngine::CancelRetry() {
  if (retrying_) ::KillTimer(pane_, kRetryTimer);
  retrying_ = false;
}

// ---- What MSHTML asks of the site.

DWORD ControlEngine::HostFlags() { return events_ ? events_->HostFlags() : 0; }

// The only boxes with Yes and No that MSHTML shows itself ask whether to
// stop a script that has run too long (a page's own are OK or OK/Cancel):
// it is stopped and the page loaded again. The question whether to leave a
// page is answered yes while the program goes elsewhere. Silent, a page's
// alert, confirm and prompt are answered at once (OK, cancel).
bool ControlEngine::AnswerMessage(UINT type, LRESULT& result) {
  UINT buttons = type & MB_TYPEMASK;
  if (buttons == MB_YESNO) {
    result = IDYES;
    PostToPane(pane_, this, [this] { ReloadStoppedScript(); });
    return true;
  }
  if (buttons == MB_OKCANCEL && leaving_) {
    result = IDOK;
    return true;
  }
  if (!silent_) return false;
  result = buttons == MB_OK ? IDOK : IDCANCEL;
  return true;
}

// Within the budget, so a page that hangs every time is not loaded for ever.
void ControlEngine::ReloadStoppedScript() {
  std::string url = LocationUrl();
  SayToPlayerLog("a page's script stopped answering and was stopped: " + page_rules::ForLine(url));
  if (url.empty() || !reloads_.Spend(static_cast<std::int64_t>(::GetTickCount64()))) return;
  Load(url);
}

// ---- Outside the launcher.

bool ControlEngine::MayOpenOutside(const std::string& url) {
  page_rules::OutsideOpenings::Verdict verdict = openings_.Ask(options_.nowMs());
  if (verdict == page_rules::OutsideOpenings::Verdict::DropAndSay)
    ::OutputDebugStringA(("dropped, one opening per action of the player's: " + page_rules::ForLine(url)).c_str());
  return verdict == page_rules::OutsideOpenings::Verdict::Open;
}

// Every path to the desktop goes through here, and so through ForDesktop.
void ControlEngine::OpenOutside(const std::string& url) {
  if (options_.openOutside) options_.openOutside(page_rules::ForDesktop(url));
}

}  // namespace browser::control
