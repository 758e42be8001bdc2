/*
 * Holds cache entries in one process-wide list and copies them into inet entries for each
 * enumeration; the locked flag is not copied, so a caller meets it only as a refused Delete.
 */
#include "support/scripted_cache_store.h"

#include <algorithm>

namespace browser::scripted {

CacheStore& CacheStore::Instance() {
  static CacheStore store;
  return store;
}

void CacheStore::Add(CacheEntry entry) {
  // Adding a known URL replaces its entry and moves it to the end.
  std::erase_if(entries_, [&](const CacheEntry& e) { return e.url == entry.url; });
  entries_.push_back(std::move(entry));
}

std::vector<inet::CacheEntry> CacheStore::Entries() {
  std::vector<inet::CacheEntry> out;
  for (const CacheEntry& e : entries_) {
    inet::CacheEntry entry;
    entry.url = e.url;
    entry.type = e.type;
    entry.size = e.size;
    entry.headers = e.headers;
    out.push_back(std::move(entry));
  }
  return out;
}

bool CacheStore::Delete(const std::string& url) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const CacheEntry& e) { return e.url == url; });
  if (it == entries_.end() || it->locked) return false;
  entries_.erase(it);
  return true;
}

}  // namespace browser::scripted
