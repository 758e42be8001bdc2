/*
 * Plays page loads and page actions as queued steps, run one at a time from messages posted to the
 * pane. Navigate, Reload and ClickLink go through StartLoad, which looks the page up in Site and
 * queues its events; Queue, PostNext and RunNext keep at most one message outstanding until the
 * queue is empty. Steps carry a load mark, so a new load or Stop drops pending load steps and
 * leaves hover and new-window steps in place. Once Disconnect has cleared events_, no further step
 * is posted or run.
 */
#include "support/scripted_engine.h"

#include <algorithm>

#include "browser/html_view.h"

namespace browser::scripted {
namespace {

std::vector<ScriptedEngine*>& Live() {
  static std::vector<ScriptedEngine*> engines;
  return engines;
}

}  // namespace

Site& Site::Instance() {
  static Site site;
  return site;
}

void Site::Add(Page page) {
  std::erase_if(pages_, [&](const Page& p) { return p.url == page.url; });
  pages_.push_back(std::move(page));
}

void Site::Clear() { pages_.clear(); }

Page Site::Lookup(const std::string& url) const {
  for (const Page& p : pages_)
    if (p.url == url) return p;
  Page plain;
  plain.url = url;
  return plain;
}

ScriptedEngine::ScriptedEngine(HWND pane, EngineEvents* events)
    : pane_(pane), events_(events), widget_(NewScriptedWidget()) {
  Live().push_back(this);
}

ScriptedEngine::~ScriptedEngine() {
  DropPosted(this);
  std::erase(Live(), this);
}

void ScriptedEngine::Navigate(const std::string& url) {
  log_.push_back("Navigate " + url);
  StartLoad(url);
}

void ScriptedEngine::Stop() {
  log_.push_back("Stop");
  // posted_ stays as it is: a message already on its way then finds the next remaining step, or an
  // empty queue and returns.
  std::erase_if(steps_, [](const Step& s) { return s.load; });
}

void ScriptedEngine::Reload() {
  log_.push_back("Refresh");
  // location_ is set by the commit step, so a reload before the first commit is logged but loads
  // nothing, and one during a later load goes back to the committed page.
  if (!location_.empty()) StartLoad(location_);
}

void ScriptedEngine::SetSilent(bool silent) {
  log_.push_back(silent ? "Silent on" : "Silent off");
  silent_ = silent;
}

bool ScriptedEngine::Busy() const {
  // RunNext takes a step off the queue before running it, so the handler of a load's last
  // DocumentComplete already sees false.
  return std::any_of(steps_.begin(), steps_.end(), [](const Step& s) { return s.load; });
}

bool ScriptedEngine::SetBodyAttribute(const std::string& name, const std::string& value) {
  if (document_ != DocumentKind::Html || body_ != BodyKind::Body || name != "scroll") return false;
  log_.push_back("body " + name + "=" + value);
  bodyState_.scroll = value;
  return true;
}

bool ScriptedEngine::SetBodyStyle(const std::string& property, const std::string& value) {
  // Wider than the scroll attribute, which needs BodyKind::Body: a style is refused only where
  // there is no body.
  if (document_ != DocumentKind::Html || body_ == BodyKind::None) return false;
  if (property == "overflow")
    bodyState_.overflow = value;
  else if (property == "border")
    bodyState_.border = value;
  else
    return false;
  log_.push_back("body " + property + "=" + value);
  return true;
}

void ScriptedEngine::Disconnect() {
  events_ = nullptr;
  steps_.clear();
  DropPosted(this);
}

void ScriptedEngine::HoverLink(const std::string& statusText) {
  Queue(false, [this, statusText] {
    log_.push_back("StatusTextChange " + statusText);
    events_->StatusTextChanged(statusText);
  });
}

void ScriptedEngine::LeaveLink() { HoverLink(""); }

void ScriptedEngine::ClickLink(const std::string& url) { StartLoad(url); }

void ScriptedEngine::RequestNewWindow(const std::string& url, DWORD flags) {
  Queue(false, [this, url, flags] {
    std::weak_ptr<int> alive = alive_;
    bool cancel = events_->NewWindowRequested(url, location_, flags);
    // The handler may have deleted this engine, and alive_ with it; log_ and opened_ must not be
    // touched then.
    if (alive.expired()) return;
    log_.push_back("NewWindow " + url + (cancel ? " cancelled" : " opened"));
    if (!cancel) opened_.push_back(url);
  });
}

void ScriptedEngine::NavigateFrame(std::size_t index, const std::string& url) {
  Queue(true, [this, index, url] {
    // Checked when the step runs, because an earlier commit may have replaced frames_; an index
    // out of range changes no frame, but both events still go out.
    if (index < frames_.size()) frames_[index] = url;
    log_.push_back("NavigateComplete2 " + url);
    events_->NavigationCommitted(url, false);
  });
  Queue(true, [this, url] {
    log_.push_back("DocumentComplete " + url);
    events_->DocumentComplete(url, false);
  });
}

void ScriptedEngine::PageSetsBody(const BodyState& body) {
  Queue(false, [this, body] { bodyState_ = body; });
}

std::vector<std::string> ScriptedEngine::Calls() const {
  std::vector<std::string> calls;
  // The space in "Navigate " keeps the "NavigateComplete2" events out of the calls.
  for (const std::string& entry : log_)
    for (const char* call : {"Navigate ", "Stop", "Refresh", "Silent "})
      if (entry.rfind(call, 0) == 0) calls.push_back(entry);
  return calls;
}

// The top page commits (its document set up with the host flags), each frame
// commits and completes, then the top page completes.
void ScriptedEngine::StartLoad(const std::string& url) {
  std::erase_if(steps_, [](const Step& s) { return s.load; });
  // Looked up now and captured by copy, so later changes to Site do not alter a load already
  // queued.
  Page page = Site::Instance().Lookup(url);
  Queue(true, [this, page] {
    hostFlags_ = events_->HostFlags();
    location_ = page.url;
    document_ = page.document;
    body_ = page.document == DocumentKind::Html ? page.body : BodyKind::None;
    bodyState_ = {};
    frames_ = page.document == DocumentKind::Html ? page.frames : std::vector<std::string>{};
    log_.push_back("NavigateComplete2 " + page.url);
    events_->NavigationCommitted(page.url, true);
  });
  if (page.document == DocumentKind::Html) {
    for (const std::string& frame : page.frames) {
      Queue(true, [this, frame] {
        log_.push_back("NavigateComplete2 " + frame);
        events_->NavigationCommitted(frame, false);
      });
      Queue(true, [this, frame] {
        log_.push_back("DocumentComplete " + frame);
        events_->DocumentComplete(frame, false);
      });
    }
  }
  Queue(true, [this, url = page.url] {
    log_.push_back("DocumentComplete " + url);
    events_->DocumentComplete(url, true);
  });
}

void ScriptedEngine::Queue(bool load, std::function<void()> run) {
  steps_.push_back({load, std::move(run)});
  PostNext();
}

void ScriptedEngine::PostNext() {
  if (posted_ || steps_.empty() || !events_) return;
  posted_ = true;
  PostToPane(pane_, this, [this] { RunNext(); });
}

// One step per posted message, so other messages run in between as they
// would between a real engine's events. A step's handler may delete the view
// and with it this engine.
void ScriptedEngine::RunNext() {
  // Cleared before the step runs, so a handler that queues more work can post the next message
  // itself; the PostNext below then does nothing.
  posted_ = false;
  if (steps_.empty() || !events_) return;
  // Moved out first: a handler that navigates or stops erases from steps_, which would otherwise
  // destroy the function being run.
  Step step = std::move(steps_.front());
  steps_.erase(steps_.begin());
  std::weak_ptr<int> alive = alive_;
  step.run();
  if (alive.expired()) return;
  PostNext();
}

void InstallScriptedEngine() {
  SetEngineFactory([](HWND pane, EngineEvents* events) { return std::make_unique<ScriptedEngine>(pane, events); });
}

const std::vector<ScriptedEngine*>& LiveEngines() { return Live(); }

ScriptedEngine* EngineOf(const CHtmlView* view) {
  return view ? dynamic_cast<ScriptedEngine*>(view->GetEngine()) : nullptr;
}

}  // namespace browser::scripted
