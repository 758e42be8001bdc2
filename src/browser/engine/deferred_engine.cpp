#include "browser/engine/deferred_engine.h"

#include <utility>

namespace browser {

DeferredEngine::DeferredEngine(HWND pane, EngineEvents* events, std::unique_ptr<EngineSource> source)
    : pane_(pane), events_(events), source_(std::move(source)) {
  source_->WhenReady([this](bool made) { Realize(made); });
}

DeferredEngine::~DeferredEngine() { DropPosted(this); }

void DeferredEngine::Realize(bool made) {
  if (!made) {
    // The view says why in place of every page it is asked for, and shows
    // that as it shows a page of ours in place of one that failed.
    source_->ShowMissing();
    missing_ = true;
    if (!pendingUrl_.empty()) ShowNotice(std::exchange(pendingUrl_, {}));
    return;
  }
  engine_ = source_->Create(pane_, events_);
  // A source whose engine could not be made after all.
  if (!engine_) {
    Realize(false);
    return;
  }
  engine_->SetSilent(silent_);
  if (zoom_ != 1.0) engine_->SetZoom(zoom_);
  if (!pendingUrl_.empty()) engine_->Navigate(std::exchange(pendingUrl_, {}));
}

void DeferredEngine::ShowNotice(const std::string& url) {
  shownUrl_ = url;
  if (!events_) return;
  PostToPane(pane_, this, [this, url] {
    if (events_) events_->NavigationCommitted(url, true);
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

bool DeferredEngine::Busy() const { return engine_ ? engine_->Busy() : !pendingUrl_.empty(); }

std::string DeferredEngine::LocationUrl() const { return engine_ ? engine_->LocationUrl() : shownUrl_; }

DocumentKind DeferredEngine::TopDocument() const { return engine_ ? engine_->TopDocument() : DocumentKind::None; }

BodyKind DeferredEngine::TopBody() const { return engine_ ? engine_->TopBody() : BodyKind::None; }

bool DeferredEngine::SetBodyAttribute(const std::string& name, const std::string& value) {
  return engine_ && engine_->SetBodyAttribute(name, value);
}

bool DeferredEngine::SetBodyStyle(const std::string& property, const std::string& value) {
  return engine_ && engine_->SetBodyStyle(property, value);
}

void DeferredEngine::Disconnect() {
  events_ = nullptr;
  DropPosted(this);
  pendingUrl_.clear();
  if (engine_) engine_->Disconnect();
}

}  // namespace browser
