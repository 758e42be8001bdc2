// The scripted engine's URL cache: entries with their URL, type bits and
// size, for a cache cleaner to enumerate and delete. Some entries refuse
// deletion (in use).
#pragma once

#include <string>
#include <vector>

#include "platform/inet/url_cache.h"

namespace browser::scripted {

struct CacheEntry {
  std::string url;
  DWORD type = NORMAL_CACHE_ENTRY;
  DWORD size = 0;
  bool locked = false;  // deletion fails
  std::string headers;
};

class CacheStore final : public inet::UrlCacheStore {
 public:
  static CacheStore& Instance();
  void Add(CacheEntry entry);
  void Clear() { entries_.clear(); }

  std::vector<inet::CacheEntry> Entries() override;
  // False when there is no such entry or it is locked.
  bool Delete(const std::string& url) override;

 private:
  std::vector<CacheEntry> entries_;
};

}  // namespace browser::scripted
