/*
 * Registers a URL cache store and an engine factory, so that later views get a DeferredEngine.
 * Registering loads nothing itself; the store's methods fetch the module when called, and without
 * one they give an empty list or false.
 */
#include "browser/engine/webkit/webkit_engine.h"

#include "browser/engine/webkit/deferred_engine.h"
#include "browser/engine/webkit/webkit_module.h"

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

void InstallWebKitEngine() {
  // Static, because its address is handed over and must stay valid after this function returns.
  static browser::webkit::DeferredCacheStore cacheStore;
  inet::InstallUrlCacheStore(&cacheStore);
  browser::SetEngineFactory([](HWND pane, browser::EngineEvents* events) -> std::unique_ptr<browser::Engine> {
    return std::make_unique<browser::webkit::DeferredEngine>(pane, events);
  });
}
