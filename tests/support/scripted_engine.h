// A deterministic fake site for tests: pages registered by URL (with frames,
// non-HTML documents, framesets), and an engine that loads them with the
// events of a real one, one step per posted message. A test drives what the
// page does (hover a link, click one, ask for a new window, navigate a frame)
// and reads what happened (the log of calls, events and body changes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "browser/engine/engine.h"
#include "browser/web_browser_interfaces.h"
class CHtmlView;

namespace host {
class NativeChild;
}

namespace browser::scripted {

struct Page {
  std::string url;
  DocumentKind document = DocumentKind::Html;  // Other: a picture opened directly
  BodyKind body = BodyKind::Body;
  std::vector<std::string> frames;  // each loads (commits, completes) after the page commits
};

// The fake web. A URL that was not added is a plain HTML page without frames.
class Site {
 public:
  static Site& Instance();
  void Add(Page page);
  void Clear();
  Page Lookup(const std::string& url) const;

 private:
  std::vector<Page> pages_;
};

// The top document's body as the page shows it now.
struct BodyState {
  std::string scroll;
  std::string overflow;
  std::string border;
};

class ScriptedEngine : public Engine {
 public:
  ScriptedEngine(HWND pane, EngineEvents* events);
  ~ScriptedEngine() override;
  ScriptedEngine(const ScriptedEngine&) = delete;
  ScriptedEngine& operator=(const ScriptedEngine&) = delete;

  // Engine. A navigation runs as posted steps: commit the top page (the host
  // flags are taken here), then each frame commits and completes, then the
  // top page completes. Stop drops the steps not yet run; a reload loads the
  // current URL again with the same events.
  void Navigate(const std::string& url) override;
  void Stop() override;
  void Reload() override;
  void SetSilent(bool silent) override;
  bool Silent() const override { return silent_; }
  // Kept, not logged: the zoom the view asked for last.
  void SetZoom(double factor) override { zoom_ = factor; }
  double Zoom() const { return zoom_; }
  bool Busy() const override;
  std::string LocationUrl() const override { return location_; }
  DocumentKind TopDocument() const override { return document_; }
  BodyKind TopBody() const override { return body_; }
  bool SetBodyAttribute(const std::string& name, const std::string& value) override;
  bool SetBodyStyle(const std::string& property, const std::string& value) override;
  host::NativeChild* Widget() override { return widget_.get(); }
  void Disconnect() override;

  // What the page does; each posts its events.
  void HoverLink(const std::string& statusText);
  void LeaveLink();
  void ClickLink(const std::string& url);  // the top page navigates, not logged as a call
  // A target=_blank request; opened windows are recorded when not cancelled.
  void RequestNewWindow(const std::string& url, DWORD flags = NWMF_USERINITED);
  void NavigateFrame(std::size_t index, const std::string& url);
  // The page's own script changes its body (to see adjustments come again).
  void PageSetsBody(const BodyState& body);

  // What happened, in order: calls ("Navigate <url>", "Stop", "Refresh",
  // "Silent on|off"), events as delivered ("NavigateComplete2 <url>",
  // "DocumentComplete <url>", "StatusTextChange <text>", "NewWindow <url>
  // opened|cancelled") and body changes ("body scroll=no", "body overflow=hidden").
  const std::vector<std::string>& Log() const { return log_; }
  std::vector<std::string> Calls() const;
  void ClearLog() { log_.clear(); }
  const BodyState& Body() const { return bodyState_; }
  // The host flags in effect for the current top document.
  DWORD DocumentHostFlags() const { return hostFlags_; }
  const std::vector<std::string>& OpenedWindows() const { return opened_; }
  HWND Pane() const { return pane_; }
  bool Connected() const { return events_ != nullptr; }

 private:
  struct Step {
    bool load;  // part of a load: Stop drops it
    std::function<void()> run;
  };
  void Queue(bool load, std::function<void()> run);
  void PostNext();
  void RunNext();
  void StartLoad(const std::string& url);

  HWND pane_;
  EngineEvents* events_;
  // What a host places over the pane; none on Windows, where an engine's
  // browser is a child window of the pane itself.
  std::shared_ptr<host::NativeChild> widget_;
  std::vector<Step> steps_;
  bool posted_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  bool silent_ = false;
  double zoom_ = 1.0;
  std::string location_;
  DocumentKind document_ = DocumentKind::None;
  BodyKind body_ = BodyKind::None;
  BodyState bodyState_;
  DWORD hostFlags_ = 0;
  std::vector<std::string> frames_;
  std::vector<std::string> log_;
  std::vector<std::string> opened_;
};

// A widget for a new engine, as the platform has them (scripted_widget.cpp).
std::shared_ptr<host::NativeChild> NewScriptedWidget();

// Makes every new view's engine a scripted one.
void InstallScriptedEngine();
// The live scripted engines, oldest first; the scripted engine of a view.
const std::vector<ScriptedEngine*>& LiveEngines();
ScriptedEngine* EngineOf(const CHtmlView* view);

}  // namespace browser::scripted
