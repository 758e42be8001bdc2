/*
 * Gives each view an engine that starts as an empty GTK container and is filled later.
 * ModuleSource chains two waits, the first frame and then the module's load, and reports the
 * outcome through one callback. Create then builds WebKit's engine in that same container, or
 * ShowMissing puts a notice there. The cache store skips these waits and loads the module on
 * demand.
 */
#include "browser/engine/webkit/webkit_factory.h"

#include <gtk/gtk.h>

#include "browser/engine/deferred_engine.h"
#include "browser/engine/webkit/missing_engine_notice.h"
#include "browser/engine/webkit/webkit_module.h"
#include "platform/host/gtk/first_frame.h"
#include "platform/host/gtk/gtk_native_child.h"
#include "platform/host/gtk/start_trace.h"

namespace browser::webkit {
namespace {

// An empty container widget that holds the view's place until WebKit's view
// fills it.
class Holder final : public host::GtkNativeChild {
 public:
  Holder() : widget_(gtk_event_box_new()) {
    // A new widget's reference is floating; sinking it makes this object an owner, so the pointer
    // outlives removal from a parent.
    g_object_ref_sink(widget_);
    gtk_widget_show(widget_);
  }
  ~Holder() override {
    gtk_widget_destroy(widget_);
    g_object_unref(widget_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  GtkWidget* Widget() override { return widget_; }

 private:
  GtkWidget* widget_;
};

// The module is wanted after the program's first frame: making a view
// before it would hold that frame up.
class ModuleSource final : public EngineSource {
 public:
  ~ModuleSource() override {
    // Both callbacks capture this, so a pending one must be cancelled before the members go. Zero
    // means none is pending: each callback clears its id first.
    if (frameWait_) host::CancelAfterFirstFrame(frameWait_);
    if (moduleWait_) CancelModuleWait(moduleWait_);
  }

  host::NativeChild* Holder() override { return &holder_; }

  void WhenReady(std::function<void(bool made)> ready) override {
    frameWait_ = host::AfterFirstFrame([this, ready = std::move(ready)]() mutable {
      frameWait_ = 0;
      host::TraceStep("module wanted");
      moduleWait_ = WhenModuleLoaded([this, ready = std::move(ready)](const Module* module) {
        moduleWait_ = 0;
        host::TraceStep("module loaded");
        module_ = module;
        ready(module != nullptr);
      });
    });
  }

  std::unique_ptr<Engine> Create(HWND pane, EngineEvents* events) override {
    // module_ is null before the second wait ends and after a failed load, so this may run only
    // after ready(true).
    std::unique_ptr<Engine> engine = module_->createEngine(pane, events, &holder_);
    host::TraceStep("engine created");
    return engine;
  }

  void ShowMissing() override {
    gtk_container_add(GTK_CONTAINER(holder_.Widget()), NewMissingEngineNotice(ModuleLoadFailure()));
  }

 private:
  // The Holder() method hides the type's name here, hence the class keyword.
  class Holder holder_;
  const Module* module_ = nullptr;
  host::FirstFrameWait frameWait_ = 0;
  ModuleWait moduleWait_ = 0;
};

class DeferredCacheStore final : public inet::UrlCacheStore {
 public:
  std::vector<inet::CacheEntry> Entries() override {
    const Module* module = LoadModule();
    return module ? module->cacheStore()->Entries() : std::vector<inet::CacheEntry>();
  }
  bool Delete(const std::string& url) override {
    const Module* module = LoadModule();
    // Without a module nothing is deleted and the result is false.
    return module && module->cacheStore()->Delete(url);
  }
};

}  // namespace

void BeginLoading() { BeginLoadingModule(); }

std::unique_ptr<Engine> CreateEngine(HWND pane, EngineEvents* events) {
  return std::make_unique<DeferredEngine>(pane, events, std::make_unique<ModuleSource>());
}

std::unique_ptr<inet::UrlCacheStore> CreateCacheStore() { return std::make_unique<DeferredCacheStore>(); }

}  // namespace browser::webkit
