/*
 * Walks the WinINet URL cache with one buffer that grows on demand, deleting entries as it goes.
 * The last error steers the loop: 0 means the buffer holds an entry to deal with,
 * ERROR_INSUFFICIENT_BUFFER means allocate and ask again, and anything else ends it.
 */
#include "game/cache_cleaner.h"

#include <cstdlib>

#include "browser/engine_caches.h"
#include "platform/inet/url_cache.h"
#include "platform/kernel/kernel.h"

BOOL ClearBrowserCache() {
  // An engine with a profile of its own keeps its cache there.
  browser::ClearEngineProfileCaches();
  // Starting with this error makes the first pass allocate the buffer.
  DWORD error = ERROR_INSUFFICIENT_BUFFER;
  unsigned char* buffer = nullptr;
  DWORD bufferSize = 4096;
  DWORD size = 0;
  HANDLE handle = nullptr;

  for (;;) {
    BOOL ok = FALSE;
    auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer);
    if (error == 0) {
      // The deletion comes before the next find, which overwrites the entry and its name.
      if (!(entry->CacheEntryType & COOKIE_CACHE_ENTRY)) DeleteUrlCacheEntry(entry->lpszSourceUrlName);
      size = bufferSize;
      ok = FindNextUrlCacheEntryA(handle, entry, &size);
    } else if (error == ERROR_INSUFFICIENT_BUFFER) {
      std::free(buffer);
      buffer = static_cast<unsigned char*>(std::calloc(bufferSize, 1));
      // An allocation that failed is never written through.
      if (buffer == nullptr || bufferSize < sizeof(DWORD)) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        break;
      }
      entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer);
      entry->dwStructSize = bufferSize;
      size = bufferSize;
      // If the very first find was short of room there is no handle yet, so it is started again.
      if (handle == nullptr) {
        handle = FindFirstUrlCacheEntryA(nullptr, entry, &size);
        ok = handle != nullptr;
      } else {
        ok = FindNextUrlCacheEntryA(handle, entry, &size);
      }
    } else {
      break;
    }
    if (ok) {
      error = 0;
    } else {
      error = GetLastError();
      // On a short buffer the call left the size it needs here.
      bufferSize = size;
    }
  }

  BOOL result = error == ERROR_NO_MORE_ITEMS ? TRUE : FALSE;
  std::free(buffer);
  if (handle != nullptr) FindCloseUrlCache(handle);
  return result;
}
