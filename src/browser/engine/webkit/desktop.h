// The real desktop: the GTK host, the WebKitGTK engine and the URL cache
// store in front of the engine's caches, installed together for a run.
#pragma once

#include <memory>

namespace host {
class GtkHost;
}
namespace inet {
class UrlCacheStore;
}

// Owns what InstallDesktop installed; uninstalls it when it goes.
class InstalledDesktop {
 public:
  InstalledDesktop(std::unique_ptr<host::GtkHost> host, std::unique_ptr<inet::UrlCacheStore> cacheStore);
  ~InstalledDesktop();
  InstalledDesktop(const InstalledDesktop&) = delete;
  InstalledDesktop& operator=(const InstalledDesktop&) = delete;

 private:
  std::unique_ptr<host::GtkHost> host_;
  std::unique_ptr<inet::UrlCacheStore> cacheStore_;
};

// Opens the display (GTK's own options are taken out of argv; no display
// ends the process with a message) and makes every window and browser view
// of the process live on it. Call once, before the framework runs.
std::unique_ptr<InstalledDesktop> InstallDesktop(int* argc, char*** argv);
