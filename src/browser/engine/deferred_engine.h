// The engine a view gets at once, while its real engine is still being made
// (WebKit's module loads on a thread from the start; WebView2 makes its
// environment and controller asynchronously): it holds the view's place and
// what the view asks for, and hands every call to the real engine once that
// is made. Where it cannot be made, the view shows why in place of each page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "browser/engine/engine.h"

namespace browser {

// How an engine's real engine comes: one per deferred engine, which owns it.
class EngineSource {
 public:
  virtual ~EngineSource() = default;  // drops a wait that has not ended
  // The place the view keeps meanwhile: the real engine shows inside it.
  virtual host::NativeChild* Holder() = 0;
  // Runs `ready` once, from the message loop, when Create can be called
  // (true) or when the engine cannot be made (false).
  virtual void WhenReady(std::function<void(bool made)> ready) = 0;
  virtual std::unique_ptr<Engine> Create(HWND pane, EngineEvents* events) = 0;
  // After WhenReady's false: shows in the holder why there is no engine.
  virtual void ShowMissing() = 0;
};

class DeferredEngine final : public Engine {
 public:
  DeferredEngine(HWND pane, EngineEvents* events, std::unique_ptr<EngineSource> source);
  ~DeferredEngine() override;
  DeferredEngine(const DeferredEngine&) = delete;
  DeferredEngine& operator=(const DeferredEngine&) = delete;

  void Navigate(const std::string& url) override;
  void Stop() override;
  void Reload() override;
  void SetSilent(bool silent) override;
  bool Silent() const override { return silent_; }
  void SetZoom(double factor) override;
  bool Busy() const override;
  std::string LocationUrl() const override;
  DocumentKind TopDocument() const override;
  BodyKind TopBody() const override;
  bool SetBodyAttribute(const std::string& name, const std::string& value) override;
  bool SetBodyStyle(const std::string& property, const std::string& value) override;
  host::NativeChild* Widget() override { return source_->Holder(); }
  bool PreTranslateInput(MSG* message) override { return engine_ && engine_->PreTranslateInput(message); }
  void Disconnect() override;

 private:
  // Hands over to the real engine, or without one shows why.
  void Realize(bool made);
  // The notice stands for `url`, reported as the page shown.
  void ShowNotice(const std::string& url);

  HWND pane_;
  EngineEvents* events_;
  std::unique_ptr<EngineSource> source_;
  std::unique_ptr<Engine> engine_;  // declared after the source whose holder it fills
  std::string pendingUrl_;
  std::string shownUrl_;  // with no engine: the page the notice stands for
  bool missing_ = false;  // the engine could not be made
  bool silent_ = false;
  double zoom_ = 1.0;
};

}  // namespace browser
