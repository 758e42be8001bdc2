/*
 * Wires up the headless host, scripted engine and cache store; host and store are single
 * process-wide objects, so installing them again puts back the same object with the state it has
 * gathered.
 */
#include "support/test_desktop.h"

#include "platform/inet/url_cache.h"
#include "support/scripted_cache_store.h"
#include "support/scripted_engine.h"

namespace test_support {

host::HeadlessHost& DefaultHost() {
  // Never destroyed: windows that outlive main still reach their host.
  static auto* host = new host::HeadlessHost;
  return *host;
}

void InstallDefaultHost() { host::InstallHost(&DefaultHost()); }

void InstallDefaultUrlCacheStore() { inet::InstallUrlCacheStore(&browser::scripted::CacheStore::Instance()); }

void InstallTestDesktop() {
  InstallDefaultHost();
  browser::scripted::InstallScriptedEngine();
  InstallDefaultUrlCacheStore();
}

}  // namespace test_support
