// The Linux desktop: the GTK host on X11, the WebKitGTK engine (its module
// loading on a thread beside the first frame) and the URL cache store in
// front of WebKit's caches.
#include <memory>

#include "browser/engine/webkit/webkit_factory.h"
#include "desktop/desktop.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/gtk/lazy_libraries.h"

namespace {

class LinuxDesktop final : public InstalledDesktop {
 public:
  LinuxDesktop(std::unique_ptr<host::GtkHost> host, std::unique_ptr<inet::UrlCacheStore> cacheStore)
      : host_(std::move(host)), cacheStore_(std::move(cacheStore)) {
    host::InstallHost(host_.get());
    inet::InstallUrlCacheStore(cacheStore_.get());
    browser::SetEngineFactory(&browser::webkit::CreateEngine);
  }
  ~LinuxDesktop() override {
    browser::SetEngineFactory(nullptr);
    inet::InstallUrlCacheStore(nullptr);
    host::InstallHost(nullptr);
  }
  LinuxDesktop(const LinuxDesktop&) = delete;
  LinuxDesktop& operator=(const LinuxDesktop&) = delete;

 private:
  std::unique_ptr<host::GtkHost> host_;
  std::unique_ptr<inet::UrlCacheStore> cacheStore_;
};

}  // namespace

std::unique_ptr<InstalledDesktop> InstallDesktop(int* argc, char*** argv) {
  auto host = std::make_unique<host::GtkHost>(argc, argv);
  // Beside the first window: the views take the engine after it. What the
  // main thread would open lazily meanwhile is opened first.
  host::OpenLazyLibrariesNow();
  browser::webkit::BeginLoading();
  return std::make_unique<LinuxDesktop>(std::move(host), browser::webkit::CreateCacheStore());
}
