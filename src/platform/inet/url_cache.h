// The browser's URL cache as the platform exposes it: enumerate entries into
// a caller's buffer, delete them by URL. The entries come from the browser
// engine's own store.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

struct INTERNET_CACHE_ENTRY_INFOA {
  DWORD dwStructSize = 0;
  LPSTR lpszSourceUrlName = nullptr;
  LPSTR lpszLocalFileName = nullptr;
  DWORD CacheEntryType = 0;
  DWORD dwUseCount = 0;
  DWORD dwHitRate = 0;
  DWORD dwSizeLow = 0;
  DWORD dwSizeHigh = 0;
  FILETIME LastModifiedTime;
  FILETIME ExpireTime;
  FILETIME LastAccessTime;
  FILETIME LastSyncTime;
  LPSTR lpHeaderInfo = nullptr;
  DWORD dwHeaderInfoSize = 0;
  LPSTR lpszFileExtension = nullptr;
  DWORD dwExemptDelta = 0;
};

inline constexpr DWORD NORMAL_CACHE_ENTRY = 0x00000001;
inline constexpr DWORD STICKY_CACHE_ENTRY = 0x00000004;
inline constexpr DWORD COOKIE_CACHE_ENTRY = 0x00100000;
inline constexpr DWORD URLHISTORY_CACHE_ENTRY = 0x00200000;

HANDLE FindFirstUrlCacheEntryA(LPCSTR searchPattern, INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size);
BOOL FindNextUrlCacheEntryA(HANDLE enumeration, INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size);
BOOL DeleteUrlCacheEntryA(LPCSTR url);
inline BOOL DeleteUrlCacheEntry(LPCSTR url) { return DeleteUrlCacheEntryA(url); }
BOOL FindCloseUrlCache(HANDLE enumeration);

namespace inet {

struct CacheEntry {
  std::string url;
  DWORD type = NORMAL_CACHE_ENTRY;
  std::string localFile;
  std::string headers;
  DWORD size = 0;
};

// What an engine offers of its stored data.
class UrlCacheStore {
 public:
  virtual ~UrlCacheStore() = default;
  virtual std::vector<CacheEntry> Entries() = 0;
  // False when the entry cannot be deleted (in use, say) or is not there.
  virtual bool Delete(const std::string& url) = 0;
};

void InstallUrlCacheStore(UrlCacheStore* store);
UrlCacheStore* CurrentUrlCacheStore();
std::size_t LiveEnumerations();

}  // namespace inet
