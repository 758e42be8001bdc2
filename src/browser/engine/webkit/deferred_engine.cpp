/*
 * Stands in for the module's engine until two waits are over, one after the other: the first
 * frame, then the module. Until then the last address asked for, the sound and the zoom are only
 * recorded. Realize ends the wait by setting either engine_, to which calls are then passed, or
 * missing_, after which each navigation is answered with the notice. Callbacks and posted reports
 * hold a bare this, so the destructor withdraws them.
 */
#include "browser/engine/webkit/deferred_engine.h"

#include <utility>

#include "browser/engine/webkit/missing_engine_notice.h"
#include "browser/engine/webkit/webkit_module.h"
#include "platform/host/gtk/start_trace.h"

namespace browser::webkit {

DeferredEngine::Holder::Holder() : widget_(gtk_event_box_new()) {
  // Takes over the new widget's floating reference, so the holder owns it whether or not it sits
  // in a container.
  g_object_ref_sink(widget_);
  gtk_widget_show(widget_);
}

DeferredEngine::Holder::~Holder() {
  // Destroying takes the widget out of its parent; our own reference keeps the object valid until
  // the unref.
  gtk_widget_destroy(widget_);
  g_object_unref(widget_);
}

DeferredEngine::DeferredEngine(HWND pane, EngineEvents* events) : pane_(pane), events_(events) {
  wait_ = host::AfterFirstFrame([this] {
    // Zeroed once it has run, so that the destructor cancels only a wait still open.
    wait_ = 0;
    host::TraceStep("module wanted");
    moduleWait_ = WhenModuleLoaded([this](const Module* module) {
      moduleWait_ = 0;
      host::TraceStep("module loaded");
      Realize(module);
    });
  });
}

DeferredEngine::~DeferredEngine() {
  DropPosted(this);
  if (wait_) host::CancelAfterFirstFrame(wait_);
  if (moduleWait_) CancelModuleWait(moduleWait_);
}

void DeferredEngine::Realize(const Module* module) {
  if (!module) {
    // The view says why in place of every page it is asked for, and shows
    // that as it shows a page of ours in place of one that failed.
    gtk_container_add(GTK_CONTAINER(holder_.Widget()), NewMissingEngineNotice(ModuleLoadFailure()));
    missing_ = true;
    // The exchange empties pendingUrl_, so Busy turns false while the notice stands.
    if (!pendingUrl_.empty()) ShowNotice(std::exchange(pendingUrl_, {}));
    return;
  }
  engine_ = module->createEngine(pane_, events_, &holder_);
  host::TraceStep("engine created");
  // Sound and zoom go before the waiting address, so that its page starts with them.
  engine_->SetSilent(silent_);
  if (zoom_ != 1.0) engine_->SetZoom(zoom_);
  if (!pendingUrl_.empty()) {
    engine_->Navigate(pendingUrl_);
    pendingUrl_.clear();
  }
}

void DeferredEngine::ShowNotice(const std::string& url) {
  shownUrl_ = url;
  if (!events_) return;
  // Posted, so the events do not arrive inside the caller's Navigate or Reload. The url is copied,
  // as the reference may be gone by then.
  PostToPane(pane_, this, [this, url] {
    if (events_) events_->NavigationCommitted(url, true);
    // Tested again because the handler of the first event may have called Disconnect.
    if (events_) events_->DocumentComplete(url, true);
  });
}

void DeferredEngine::Navigate(const std::string& url) {
  if (engine_)
    engine_->Navigate(url);
  else if (missing_)
    ShowNotice(url);
  else
    pendingUrl_ = url;
}

void DeferredEngine::Stop() {
  if (engine_)
    engine_->Stop();
  else
    pendingUrl_.clear();
}

void DeferredEngine::Reload() {
  if (engine_)
    engine_->Reload();  // before that, the page waiting to load is the fresh one
  else if (missing_ && !shownUrl_.empty())
    ShowNotice(shownUrl_);
}

void DeferredEngine::SetSilent(bool silent) {
  silent_ = silent;
  if (engine_) engine_->SetSilent(silent);
}

void DeferredEngine::SetZoom(double factor) {
  zoom_ = factor;
  if (engine_) engine_->SetZoom(factor);
}

// An address still waiting counts as a page being loaded.
bool DeferredEngine::Busy() const { return engine_ ? engine_->Busy() : !pendingUrl_.empty(); }

std::string DeferredEngine::LocationUrl() const { return engine_ ? engine_->LocationUrl() : shownUrl_; }

DocumentKind DeferredEngine::TopDocument() const { return engine_ ? engine_->TopDocument() : DocumentKind::None; }

BodyKind DeferredEngine::TopBody() const { return engine_ ? engine_->TopBody() : BodyKind::None; }

bool DeferredEngine::SetBodyAttribute(const std::string& name, const std::string& value) {
  // Without an engine the change is refused, not kept for later.
  return engine_ && engine_->SetBodyAttribute(name, value);
}

bool DeferredEngine::SetBodyStyle(const std::string& property, const std::string& value) {
  return engine_ && engine_->SetBodyStyle(property, value);
}

void DeferredEngine::Disconnect() {
  // Cleared first, so no report reaches the view from here on.
  events_ = nullptr;
  DropPosted(this);
  pendingUrl_.clear();
  if (engine_) engine_->Disconnect();
}

}  // namespace browser::webkit
