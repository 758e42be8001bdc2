// The WebKitGTK engine's stored data as the platform's URL cache.
#pragma once

#include "platform/inet/url_cache.h"

namespace browser::webkit {

class WebKitCacheStore : public inet::UrlCacheStore {
 public:
  std::vector<inet::CacheEntry> Entries() override;
  bool Delete(const std::string& url) override;
};

}  // namespace browser::webkit
