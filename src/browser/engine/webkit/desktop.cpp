#include "browser/engine/webkit/desktop.h"

#include "browser/engine/webkit/deferred_engine.h"
#include "browser/engine/webkit/webkit_module.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/gtk/lazy_libraries.h"

namespace browser::webkit {
namespace {

// The cache is cleared long after the start; by then the module is in.
class DeferredCacheStore final : public inet::UrlCacheStore {
 public:
  std::vector<inet::CacheEntry> Entries() override {
    const Module* module = LoadModule();
    return module ? module->cacheStore()->Entries() : std::vector<inet::CacheEntry>();
  }
  bool Delete(const std::string& url) override {
    const Module* module = LoadModule();
    return module && module->cacheStore()->Delete(url);
  }
};

}  // namespace
}  // namespace browser::webkit

InstalledDesktop::InstalledDesktop(std::unique_ptr<host::GtkHost> host, std::unique_ptr<inet::UrlCacheStore> cacheStore)
    : host_(std::move(host)), cacheStore_(std::move(cacheStore)) {
  host::InstallHost(host_.get());
  inet::InstallUrlCacheStore(cacheStore_.get());
  browser::SetEngineFactory([](HWND pane, browser::EngineEvents* events) -> std::unique_ptr<browser::Engine> {
    return std::make_unique<browser::webkit::DeferredEngine>(pane, events);
  });
}

InstalledDesktop::~InstalledDesktop() {
  browser::SetEngineFactory(nullptr);
  inet::InstallUrlCacheStore(nullptr);
  host::InstallHost(nullptr);
}

std::unique_ptr<InstalledDesktop> InstallDesktop(int* argc, char*** argv) {
  auto host = std::make_unique<host::GtkHost>(argc, argv);
  // Beside the first window: the views take the engine after it. What the
  // main thread would open lazily meanwhile is opened first.
  host::OpenLazyLibrariesNow();
  browser::webkit::BeginLoadingModule();
  return std::make_unique<InstalledDesktop>(std::move(host), std::make_unique<browser::webkit::DeferredCacheStore>());
}
