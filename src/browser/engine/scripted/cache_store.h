// The scripted engine's URL cache: entries with their URL, type bits and
// size, for a cache cleaner to enumerate and delete. Some entries refuse
// deletion (in use).
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace browser::scripted {

struct CacheEntry {
  std::string url;
  DWORD type = 0;  // the platform's cache entry type bits (cookie: 0x00100000)
  DWORD size = 0;
  bool locked = false;  // deletion fails
};

class CacheStore {
 public:
  static CacheStore& Instance();
  void Add(CacheEntry entry);
  void Clear() { entries_.clear(); }
  const std::vector<CacheEntry>& Entries() const { return entries_; }
  // False when there is no such entry or it is locked.
  bool Delete(const std::string& url);

 private:
  std::vector<CacheEntry> entries_;
};

}  // namespace browser::scripted
