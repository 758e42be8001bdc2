// The engine a view gets at once: it holds the view's place (an empty
// container widget) and what the view asks for until the program's first
// frame is on the screen and the WebKitGTK module (loading on a thread from
// the start) is in; from then on it hands every call to the module's engine. Where the module
// cannot be loaded, the view shows why in place of each page.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "browser/engine/engine.h"
#include "browser/engine/webkit/webkit_module.h"
#include "platform/host/gtk/first_frame.h"
#include "platform/host/gtk/gtk_native_child.h"

namespace browser::webkit {

class DeferredEngine final : public Engine {
 public:
  DeferredEngine(HWND pane, EngineEvents* events);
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
  host::NativeChild* Widget() override { return &holder_; }
  void Disconnect() override;

 private:
  // Hands over to the module's engine, or without one shows why.
  void Realize(const Module* module);
  // The notice stands for `url`, reported as the page shown.
  void ShowNotice(const std::string& url);

  class Holder final : public host::GtkNativeChild {
   public:
    Holder();
    ~Holder() override;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    GtkWidget* Widget() override { return widget_; }

   private:
    GtkWidget* widget_;
  };

  HWND pane_;
  EngineEvents* events_;
  Holder holder_;
  host::FirstFrameWait wait_ = 0;
  ModuleWait moduleWait_ = 0;
  std::unique_ptr<Engine> engine_;  // declared after the holder it fills
  std::string pendingUrl_;
  std::string shownUrl_;  // with no module: the page the notice stands for
  bool missing_ = false;  // the module could not be loaded
  bool silent_ = false;
  double zoom_ = 1.0;
};

}  // namespace browser::webkit
