// The WebKitGTK engine: one web view per browser view, in the shared session.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "browser/engine/engine.h"
#include "browser/engine/page_rules/fault_pages.h"
#include "browser/engine/page_rules/outside_openings.h"
#include "browser/engine/page_rules/page_rules.h"
#include "browser/engine/page_rules/permission_rule.h"
#include "browser/engine/page_rules/reload_budget.h"
#include "browser/engine/webkit/module/frame_suspects.h"
#include "browser/engine/webkit/module/hung_process_guard.h"
#include "browser/engine/webkit/module/page_requests.h"
#include "browser/engine/webkit/module/prepared_view.h"
#include "browser/engine/webkit/module/view_parts.h"
#include "browser/engine/webkit/module/webkit_cache_store.h"
#include "browser/engine/webkit/module/webkit_context.h"
#include "browser/engine/webkit/webkit_module.h"
#include "browser/web_address.h"
#include "browser/web_browser_interfaces.h"
#include "log/player_log.h"
#include "platform/host/gtk/gtk_native_child.h"
#include "platform/host/gtk/start_trace.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell_execute_ex.h"

namespace browser::webkit {
namespace {

using namespace browser::page_rules;

constexpr char kFolder[] = "velnariquorleth";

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

// The user's own URL handler: the one program a page may reach through us,
// for what GoesToDesktop lets through, as ForDesktop gives it.
void HandToDesktop(const std::string& url) {
  std::string handed = ForDesktop(url);
  ::ShellExecuteA(nullptr, "open", handed.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

const char* TerminationReason(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED: return "crashed or killed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "over its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return "ended by us (a page that hung)";
  }
  return "for an unknown reason";
}

// The engines alive; while there is one, it is the login view's.
int liveEngines = 0;

std::int64_t NowMs() { return g_get_monotonic_time() / 1000; }

class WebKitEngine final : public Engine {
 public:
  WebKitEngine(HWND pane, EngineEvents* events, host::GtkNativeChild* holder)
      : pane_(pane), events_(events), holder_(holder), parts_(TakeView()), content_(parts_.content()),
        view_(parts_.view()) {
    ++liveEngines;
    g_signal_connect(content_, (std::string("script-message-received::") + kFrameChannel).c_str(),
                     G_CALLBACK(&WebKitEngine::OnFrameMessage), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&WebKitEngine::OnLoadChanged), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebKitEngine::OnDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(&WebKitEngine::OnCreate), this);
    g_signal_connect(view_, "mouse-target-changed", G_CALLBACK(&WebKitEngine::OnMouseTarget), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(&WebKitEngine::OnScriptDialog), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(&WebKitEngine::OnLoadFailed), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(&WebKitEngine::OnWebProcessTerminated), this);
    g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(&WebKitEngine::OnResponsiveness), this);
    g_signal_connect(view_, "print", G_CALLBACK(&WebKitEngine::OnPrint), this);
    g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(&WebKitEngine::OnEnterFullScreen), this);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(&WebKitEngine::OnButtonPress), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(&WebKitEngine::OnKey), this);
    g_signal_connect(view_, "key-release-event", G_CALLBACK(&WebKitEngine::OnKey), this);
    g_signal_connect(view_, "focus-out-event", G_CALLBACK(&WebKitEngine::OnFocusOut), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(&WebKitEngine::OnPermissionRequest), this);
    g_signal_connect(view_, "query-permission-state", G_CALLBACK(&WebKitEngine::OnPermissionQuery), this);
    g_signal_connect(view_, "authenticate", G_CALLBACK(&WebKitEngine::OnAuthenticate), this);
    if (host::Tracing()) g_signal_connect_after(view_, "draw", G_CALLBACK(&WebKitEngine::OnDrawn), this);
    gtk_container_add(GTK_CONTAINER(holder_->Widget()), GTK_WIDGET(view_));
    gtk_widget_show(GTK_WIDGET(view_));
    ApplyHostFlags();
  }

  ~WebKitEngine() override {
    DropPosted(this);
    CancelRetry();
    if (hungCheck_) g_source_remove(hungCheck_);
    g_signal_handlers_disconnect_by_data(content_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    --liveEngines;
  }

  void Navigate(const std::string& url) override {
    hung_.PageAsked();
    host::TraceStep("load", url.c_str());
    Load(url);
  }
  void Stop() override {
    CancelRetry();
    awaited_.clear();
    leaving_ = false;
    webkit_web_view_stop_loading(view_);
  }
  void Reload() override {
    CancelRetry();
    hung_.PageAsked();
    std::string url = LocationUrl();
    if (!url.empty() && EndHungProcess()) {
      Load(url);
      return;
    }
    awaited_ = url;
    leaving_ = true;
    webkit_web_view_reload(view_);
  }
  void SetSilent(bool silent) override { silent_ = silent; }
  bool Silent() const override { return silent_; }
  // WebKit keeps a view's zoom for every page it loads.
  void SetZoom(double factor) override { webkit_web_view_set_zoom_level(view_, factor); }
  bool Busy() const override { return webkit_web_view_is_loading(view_); }
  std::string LocationUrl() const override {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
  }

  DocumentKind TopDocument() const override { return document_; }
  // The body's kind is checked by the script that changes it.
  BodyKind TopBody() const override { return document_ == DocumentKind::Html ? BodyKind::Body : BodyKind::None; }
  bool SetBodyAttribute(const std::string& name, const std::string& value) override {
    return Run("var b = document.body; if (b && b.tagName === 'BODY') b.setAttribute(" + Quoted(name) + ", " +
               Quoted(value) + ");");
  }
  bool SetBodyStyle(const std::string& property, const std::string& value) override {
    return Run("var b = document.body; if (b) b.style[" + Quoted(property) + "] = " + Quoted(value) + ";");
  }

  host::NativeChild* Widget() override { return holder_; }

  void Disconnect() override {
    events_ = nullptr;
    DropPosted(this);
    CancelRetry();
    awaited_.clear();
    webkit_web_view_stop_loading(view_);
  }

 private:
  // Runs in the top page's own world, so the page sees the change at once.
  bool Run(const std::string& body) {
    if (document_ != DocumentKind::Html) return false;
    std::string script = "(function () { " + body + " })();";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    return true;
  }

  void Post(std::function<void(EngineEvents&)> deliver) {
    if (!events_) return;
    PostToPane(pane_, this, [this, deliver = std::move(deliver)] {
      if (events_) deliver(*events_);
    });
  }

  // The host's flags as a user style sheet for the top document, in place
  // before the document paints.
  void ApplyHostFlags() {
    DWORD flags = events_ ? events_->HostFlags() : 0;
    webkit_user_content_manager_remove_all_style_sheets(content_);
    if (!(flags & DOCHOSTUIFLAG_SCROLL_NO)) return;
    WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(
        "html, body { overflow: hidden !important; }", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content_, sheet);
    webkit_user_style_sheet_unref(sheet);
  }

  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, WebKitEngine* self) {
    const char* uri = webkit_web_view_get_uri(view);
    std::string url = uri ? uri : "";
    if (host::Tracing()) {
      static constexpr const char* kSteps[] = {"load started", "load redirected", "load committed", "load finished"};
      host::TraceStep(kSteps[event], url.c_str());
      self->drawnSinceCommit_ = event != WEBKIT_LOAD_COMMITTED && self->drawnSinceCommit_;
    }
    if (event == WEBKIT_LOAD_STARTED) {
      self->leaving_ = false;
      self->top_ = {self->awaited_.empty() ? url : self->awaited_, !self->awaited_.empty(), true};
      self->suspects_.TopPageStarted(url);
    } else if (event == WEBKIT_LOAD_COMMITTED) {
      // An address on a port the engine refuses comes back as an empty page,
      // with no failure reported: the page we asked for failed.
      if (int port = RefusedPort(self->awaited_); port && url == "about:blank") {
        self->top_.loading = false;
        self->Failed(self->awaited_, "the browser does not connect to port " + std::to_string(port), Retry::ByLauncher);
        return;
      }
      // The empty page of a view made ahead (prepared_view.h), still on its
      // way when the view was taken: not the page asked for since.
      if (url == "about:blank" && !self->awaited_.empty() && self->awaited_ != url) return;
      self->top_.loading = false;
      if (!self->top_.program) self->top_.asked = url;
      self->suspects_.TopPageCommitted();
      self->awaited_.clear();
      self->document_ = self->pendingDocument_;
      self->Post([url](EngineEvents& e) { e.NavigationCommitted(url, true); });
    } else if (event == WEBKIT_LOAD_FINISHED) {
      self->Post([url](EngineEvents& e) { e.DocumentComplete(url, true); });
    }
  }

  // A navigation goes where DestinationOf says. A new-window decision is left
  // to WebKit, which then asks `create`: the one place every new window is
  // reported, once (window.open comes there without a decision).
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 WebKitEngine* self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      std::string url = uri ? uri : "";
      Destination destination = DestinationOf(url, webkit_navigation_action_is_user_gesture(action));
      if (destination == Destination::Load && self->suspects_.Refused(url)) {
        ::OutputDebugStringA(("refused, a frame there ended the page's web process: " + ForLine(url)).c_str());
        destination = Destination::Drop;
      }
      if (destination == Destination::Load) {
        self->suspects_.Navigating(url);
        return FALSE;
      }
      webkit_policy_decision_ignore(decision);
      if (destination == Destination::MailProgram && self->MayOpenOutside(url)) HandToDesktop(url);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
      SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(answer);
      const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
      bool mainFrame = webkit_response_policy_decision_is_main_frame_main_resource(response);
      const char* uri = webkit_uri_response_get_uri(answer);
      // A file sent to be saved is neither saved nor shown; a top page shows
      // web addresses only.
      if (IsSaveOnly(disposition ? disposition : "", webkit_response_policy_decision_is_mime_type_supported(response)) ||
          (mainFrame && !IsWebAddress(uri ? uri : ""))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      if (mainFrame) {
        const char* mime = webkit_uri_response_get_mime_type(answer);
        std::string mimeType = mime ? mime : "";
        self->pendingDocument_ =
            mimeType == "text/html" || mimeType == "application/xhtml+xml" ? DocumentKind::Html : DocumentKind::Other;
        self->ApplyHostFlags();
      }
    }
    return FALSE;  // WebKit's own decision
  }

  // A page of ours in place of the one that failed, under its address, so
  // that a reload or the page's own link tries that address again.
  void ShowInstead(const std::string& html, const std::string& url) {
    pendingDocument_ = DocumentKind::Html;
    ApplyHostFlags();
    webkit_web_view_load_alternate_html(view_, html.c_str(), url.c_str(), nullptr);
  }

  // The view's page (the login or the game page) could not be loaded: the
  // reason goes on stderr, the player's log, and into the view.
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent event, const char* uri, GError* error,
                               WebKitEngine* self) {
    self->leaving_ = false;
    self->top_.loading = false;
    std::string failed = uri ? uri : "";
    // Stopped on purpose (a hand-over, a new address): nothing failed.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) || error->domain == WEBKIT_DOWNLOAD_ERROR)
      return FALSE;
    // Sent on where no page is shown (a redirect to tel:, mailto:, data:...;
    // WebKit reports the last two as a refused port, after committing an
    // empty page): the page asked for failed, and so did one of the page's
    // own whose document is gone. A link of the page's own that its server
    // sends elsewhere leaves the page, as a link there would. Tried again by
    // the launcher: the page's own retry would be one of its links.
    if (!failed.empty() && !IsWebAddress(failed)) {
      if (self->top_.program || event == WEBKIT_LOAD_COMMITTED)
        self->Failed(self->top_.asked, SentOnReason(failed), Retry::ByLauncher);
      else
        ::OutputDebugStringA(("a link's page was sent on to an address not shown: " + ForLine(failed)).c_str());
      return TRUE;
    }
    // Refused by our rules (a file sent to be saved): no page, not even the
    // engine's own, takes the place of the one shown. A port the engine
    // refuses is no rule of ours: that page failed.
    if (error->domain == WEBKIT_POLICY_ERROR && error->code != WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT) {
      if (self->awaited_ == failed) self->awaited_.clear();
      return TRUE;
    }
    // The page's own retry would be refused the same way.
    Retry retry = error->domain == WEBKIT_POLICY_ERROR ? Retry::ByLauncher : Retry::ByPage;
    self->Failed(failed, error->message ? error->message : "", retry);
    return TRUE;
  }

  // `url` failed for `reason`: a line on stderr, our page in the view, and
  // where the page itself cannot reach the address, a retry of ours.
  void Failed(std::string url, const std::string& reason, Retry retry) {
    SayToPlayerLog("cannot load " + ForLine(url) + ": " + ForLine(reason));
    awaited_.clear();
    ShowInstead(LoadFailedPage(url, reason, retry), url);
    CancelRetry();
    if (retry == Retry::ByLauncher && IsWebAddress(url)) {
      retryUrl_ = url;
      retry_ = g_timeout_add_seconds(kRetrySeconds, &WebKitEngine::OnRetry, this);
    }
  }
  static gboolean OnRetry(gpointer data) {
    auto* self = static_cast<WebKitEngine*>(data);
    self->retry_ = 0;
    self->Load(self->retryUrl_);
    return G_SOURCE_REMOVE;
  }
  void CancelRetry() {
    if (retry_) g_source_remove(retry_);
    retry_ = 0;
  }

  // The page comes back by itself, within a budget; past it, a page says
  // what happened and offers to load it again.
  static void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                     WebKitEngine* self) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
      SayToPlayerLog(std::string("a web process ended: ") + TerminationReason(reason));
      return;
    }
    // WebKit ends the process of a page that is sent on to a local file,
    // before any rule of ours is asked: the page being loaded failed.
    if (std::exchange(self->top_.loading, false) && !self->top_.asked.empty()) {
      self->Failed(self->top_.asked,
                   "the browser ended its web process while loading it (as it does when a page is sent on to a "
                   "local file)",
                   Retry::ByLauncher);
      return;
    }
    std::string url = self->LocationUrl();
    // The page was shown: a frame of it on its way is to blame, if any.
    if (reason == WEBKIT_WEB_PROCESS_CRASHED && !url.empty()) {
      std::vector<std::string> blamed = self->suspects_.Blame(url);
      if (!blamed.empty() && self->frameReloads_.Spend(NowMs())) {
        for (const std::string& frame : blamed)
          SayToPlayerLog("a frame of " + ForLine(url) + " ended its web process, and is not loaded again: " +
                         ForLine(frame));
        webkit_web_view_reload(view);
        return;
      }
    }
    SayToPlayerLog(std::string("a web process ended: ") + TerminationReason(reason));
    // A page asked for and not yet started (its process ended meanwhile) is
    // loaded anew: a reload would bring back only what was shown before.
    bool asked = !self->awaited_.empty();
    if (asked) url = self->awaited_;
    if (url.empty()) return;
    if (!self->reloads_.Spend(NowMs()))
      self->ShowInstead(CrashedPage(url), url);
    else if (asked)
      self->Load(url);
    else
      webkit_web_view_reload(view);
  }

  void Load(const std::string& url) {
    CancelRetry();
    EndHungProcess();
    awaited_ = url;
    leaving_ = true;
    webkit_web_view_load_uri(view_, url.c_str());
  }

  // Ends the process when it counts as hung; when it may yet, looks again then.
  bool EndHungProcess() {
    std::int64_t at = hung_.EndAt();
    if (at < 0) return false;
    std::int64_t now = g_get_monotonic_time() / 1000;
    if (now < at) {
      if (!hungCheck_) hungCheck_ = g_timeout_add(static_cast<guint>(at - now + 1), &WebKitEngine::OnHungCheck, this);
      return false;
    }
    hung_.Ended();
    webkit_web_view_terminate_web_process(view_);
    return true;
  }

  // A page still awaited from a process that has not answered since: it gets
  // a new one.
  void CheckHung() {
    if (!awaited_.empty() && EndHungProcess()) webkit_web_view_load_uri(view_, awaited_.c_str());
  }
  static gboolean OnHungCheck(gpointer data) {
    auto* self = static_cast<WebKitEngine*>(data);
    self->hungCheck_ = 0;
    self->CheckHung();
    return G_SOURCE_REMOVE;
  }

  // The engine may notice only after a page was asked for.
  static void OnResponsiveness(WebKitWebView* view, GParamSpec*, WebKitEngine* self) {
    bool responsive = webkit_web_view_get_is_web_process_responsive(view);
    self->hung_.Answering(responsive, g_get_monotonic_time() / 1000);
    if (responsive) return;
    SayToPlayerLog("a web process stopped answering");
    self->CheckHung();
  }

  static gboolean OnDrawn(GtkWidget*, cairo_t*, WebKitEngine* self) {
    if (!self->drawnSinceCommit_) {
      self->drawnSinceCommit_ = true;
      host::TraceStep("first draw after commit", self->LocationUrl().c_str());
    }
    return FALSE;
  }

  // Never inside our windows: the view decides, and what it lets go on
  // leaves for the user's desktop if it may.
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, WebKitEngine* self) {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string url = uri ? uri : "";
    bool gesture = webkit_navigation_action_is_user_gesture(action);
    DWORD flags = gesture ? NWMF_USERINITED : 0;
    std::string referrer = self->LocationUrl();
    // Counted here, in step with the player's input; opened once the view
    // has let it go on.
    bool outside = GoesToDesktop(url, gesture) && self->MayOpenOutside(url);
    self->Post([url, referrer, flags, outside](EngineEvents& e) {
      if (!e.NewWindowRequested(url, referrer, flags) && outside) HandToDesktop(url);
    });
    return nullptr;
  }

  // One thing outside the launcher for each action of the player's.
  bool MayOpenOutside(const std::string& url) {
    OutsideOpenings::Verdict verdict = openings_.Ask(NowMs());
    if (verdict == OutsideOpenings::Verdict::DropAndSay)
      ::OutputDebugStringA(("dropped, one opening per action of the player's: " + ForLine(url)).c_str());
    return verdict == OutsideOpenings::Verdict::Open;
  }
  static gboolean OnButtonPress(GtkWidget*, GdkEventButton*, WebKitEngine* self) {
    self->openings_.ButtonPressed(NowMs());
    self->permissions_.ButtonPressed(NowMs());
    PlayerActed();
    return FALSE;
  }
  // Seen before the view's own handling, which lets go of a held pointer on
  // Escape.
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, WebKitEngine* self) {
    if (event->type == GDK_KEY_PRESS) {
      self->openings_.KeyPressed(event->hardware_keycode, NowMs());
      if (event->keyval == GDK_KEY_Escape) self->permissions_.PointerReleased();
      PlayerActed();
    } else {
      self->openings_.KeyReleased(event->hardware_keycode);
    }
    return FALSE;
  }
  // The player uses the only view (the login page): the next one, the game
  // view, may be wanted soon, and its process is started now.
  static void PlayerActed() {
    if (liveEngines == 1) PrepareView();
  }
  static gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, WebKitEngine* self) {
    self->openings_.FocusLost();
    self->permissions_.PointerReleased();
    return FALSE;
  }

  // Every request is answered, as the page rules say: left unanswered, the
  // engine would grant some itself (the pointer lock).
  static gboolean OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, WebKitEngine* self) {
    AnswerPermission(request, self->permissions_, self->events_ && self->events_->MayHoldPointer(), self->LocationUrl());
    return TRUE;
  }
  // A page asking what it would get hears the truth: nothing it may ask
  // for is granted without asking.
  static gboolean OnPermissionQuery(WebKitWebView*, WebKitPermissionStateQuery* query, WebKitEngine*) {
    webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_DENIED);
    return TRUE;
  }
  // A login box only for the top page's own site: a frame of another site
  // asking gets none, and its request fails, as its wording would pass for
  // the launcher's or the operator's.
  static gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, WebKitEngine* self) {
    return RefuseLogin(request, self->LocationUrl(), self->top_.loading ? self->top_.asked : std::string());
  }

  // The launcher prints nothing: no print dialog (it would hold the
  // program, one after another, for a page that asks in a loop).
  static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, WebKitEngine*) {
    ::OutputDebugStringA("print refused");
    return TRUE;
  }
  // Neither view goes full screen (the settings refuse pages' requests; this
  // refuses any other way in): the engine would make the X window cover the
  // screen while our layer keeps drawing it at its own size.
  static gboolean OnEnterFullScreen(WebKitWebView*, WebKitEngine*) {
    ::OutputDebugStringA("full screen refused");
    return TRUE;
  }

  static void OnMouseTarget(WebKitWebView*, WebKitHitTestResult* hit, guint, WebKitEngine* self) {
    const char* uri = webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
    std::string text = uri ? uri : "";
    if (text == self->statusText_) return;
    self->statusText_ = text;
    self->Post([text](EngineEvents& e) { e.StatusTextChanged(text); });
  }

  // Silent: a page's alert, confirm and prompt are answered at once
  // (nothing, cancel, no text). The question whether to leave a page is
  // answered yes when the program itself goes elsewhere (a new address, a
  // reload): a page must not hold the launcher on it.
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, WebKitEngine* self) {
    if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM && self->leaving_) {
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      return TRUE;
    }
    return self->silent_;
  }

  static void OnFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, WebKitEngine* self) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    char* text = jsc_value_to_string(value);
    std::string message = text ? text : "";
    g_free(text);
    std::size_t space = message.find(' ');
    if (space == std::string::npos) return;
    std::string kind = message.substr(0, space);
    std::string url = message.substr(space + 1);
    if (kind == "commit") {
      self->suspects_.FrameCommitted(url);
      self->Post([url](EngineEvents& e) { e.NavigationCommitted(url, false); });
    }
    if (kind == "complete")
      self->Post([url](EngineEvents& e) { e.DocumentComplete(url, false); });
  }

  HWND pane_;
  EngineEvents* events_;
  host::GtkNativeChild* holder_;
  ViewParts parts_;
  WebKitUserContentManager* const content_;  // parts_'s
  WebKitWebView* const view_;
  bool silent_ = false;
  DocumentKind document_ = DocumentKind::None;
  DocumentKind pendingDocument_ = DocumentKind::Html;
  std::string statusText_;
  ReloadBudget reloads_;
  ReloadBudget frameReloads_;  // the page's, after a frame of it ended its process
  FrameSuspects suspects_;
  OutsideOpenings openings_;
  PermissionRule permissions_;
  std::string awaited_;  // asked for and not yet committed
  // The top page's load under way, or the last.
  struct TopLoad {
    std::string asked;     // the address asked for: by the program, or the page's own navigation's first
    bool program = false;  // asked by the program (the login or game page, a reload, a retry)
    bool loading = false;  // started and neither committed nor failed
  };
  TopLoad top_;
  HungProcessGuard hung_;
  guint hungCheck_ = 0;  // a look at a silent process, due
  guint retry_ = 0;      // our own retry of retryUrl_, due
  std::string retryUrl_;
  bool leaving_ = false;  // the program asked for a page, which has not started loading
  bool drawnSinceCommit_ = true;  // for the trace
};

std::string FolderUnder(const char* base) {
  char* path = g_build_filename(base, kFolder, nullptr);
  std::string result = path;
  g_free(path);
  return result;
}

}  // namespace

WebKitWebsiteDataManager* SharedWebsiteDataManager() {
  static WebKitWebsiteDataManager* manager = [] {
    std::string data = FolderUnder(g_get_user_data_dir());
    std::string cache = FolderUnder(g_get_user_cache_dir());
    auto* m = webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                              cache.c_str(), nullptr);
    std::string cookies = data + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(m), cookies.c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    // A login box of a page's offers to remember the password in the
    // desktop's keyring: the launcher keeps nothing of a page's login.
    webkit_website_data_manager_set_persistent_credential_storage_enabled(m, FALSE);
    return m;
  }();
  return manager;
}

WebKitWebContext* SharedWebContext() {
  static WebKitWebContext* context = [] {
    host::TraceStep("web context");
    WebKitWebContext* c = webkit_web_context_new_with_website_data_manager(SharedWebsiteDataManager());
    // Two pages, never many: a document browser's smaller memory and disk
    // caches hold their assets many times over.
    webkit_web_context_set_cache_model(c, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    // The launcher saves no file a page sends, whichever view it came from
    // and however it started (a download link, an answer let through).
    g_signal_connect(c, "download-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                       webkit_download_cancel(download);
                       const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
                       std::string line = std::string("download cancelled: ") + (uri ? uri : "");
                       ::OutputDebugStringA(line.substr(0, 300).c_str());
                     }),
                     nullptr);
    if (host::Tracing())
      g_signal_connect(c, "initialize-web-extensions",
                       G_CALLBACK(+[](WebKitWebContext*) { host::TraceStep("web process launch"); }), nullptr);
    host::TraceStep("web context created");
    return c;
  }();
  return context;
}

}  // namespace browser::webkit

extern "C" __attribute__((visibility("default"))) const browser::webkit::Module* velnariquorleth_webkit_module() {
  static const browser::webkit::Module module = {
      [](HWND pane, browser::EngineEvents* events, host::GtkNativeChild* holder) -> std::unique_ptr<browser::Engine> {
        return std::make_unique<browser::webkit::WebKitEngine>(pane, events, holder);
      },
      []() -> inet::UrlCacheStore* {
        static browser::webkit::WebKitCacheStore store;
        return &store;
      },
  };
  return &module;
}
