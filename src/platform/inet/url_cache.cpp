/*
 * Serves the Win32-style cache calls from an installed UrlCacheStore. FindFirstUrlCacheEntryA
 * takes a snapshot of the store's entries and puts it behind a handle; FindNextUrlCacheEntryA
 * walks that snapshot, so later deletions don't disturb it, and FindCloseUrlCache drops it.
 * Failures of the find and delete calls are told through SetLastError.
 */
#include "platform/inet/url_cache.h"

#include <cstring>
#include <memory>

#include "platform/base/fault_points.h"
#include "platform/base/handle_table.h"
#include "platform/base/not_installed.h"
#include "platform/kernel/kernel.h"

namespace inet {
namespace {

struct Enumeration {
  std::vector<CacheEntry> entries;
  std::size_t next = 0;
};

platform::HandleTable<Enumeration>& Enumerations() {
  static platform::HandleTable<Enumeration> table(9);
  return table;
}

// Lets a fault point make either find call fail with ERROR_ACCESS_DENIED, before the store or the
// handle is touched.
bool FindFails() {
  if (!fault::CallFails(fault::Point::UrlCacheFind)) return false;
  SetLastError(ERROR_ACCESS_DENIED);
  return true;
}

UrlCacheStore*& Installed() {
  static UrlCacheStore* store = nullptr;
  return store;
}

UrlCacheStore& Store() {
  if (!Installed()) platform::NotInstalled("URL cache store");
  return *Installed();
}

// Each + 1 is a terminator: a URL of 20 characters, no file and 5 of headers need the record plus
// 21 + 1 + 6 = 28 bytes.
DWORD NeededSize(const CacheEntry& e) {
  return static_cast<DWORD>(sizeof(INTERNET_CACHE_ENTRY_INFOA) + e.url.size() + 1 + e.localFile.size() + 1 +
                            e.headers.size() + 1);
}

// Writes the record and its strings behind it, as the platform lays them out.
bool Fill(const CacheEntry& e, INTERNET_CACHE_ENTRY_INFOA* out, DWORD* size) {
  DWORD needed = NeededSize(e);
  // A null buffer with a size pointer thus works as a query for the size.
  if (!out || !size || *size < needed) {
    if (size) *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  *out = INTERNET_CACHE_ENTRY_INFOA{};
  out->dwStructSize = sizeof(INTERNET_CACHE_ENTRY_INFOA);
  // The record's pointers lead into the caller's own buffer, so they hold only while that buffer
  // stays where it is.
  char* strings = reinterpret_cast<char*>(out) + sizeof(INTERNET_CACHE_ENTRY_INFOA);
  auto put = [&strings](const std::string& s) {
    char* at = strings;
    std::memcpy(at, s.c_str(), s.size() + 1);
    strings += s.size() + 1;
    return at;
  };
  out->lpszSourceUrlName = put(e.url);
  out->lpszLocalFileName = put(e.localFile);
  out->lpHeaderInfo = put(e.headers);
  // Counts the headers without their terminator, though NeededSize reserves room for it.
  out->dwHeaderInfoSize = static_cast<DWORD>(e.headers.size());
  out->CacheEntryType = e.type;
  out->dwSizeLow = e.size;
  *size = needed;
  return true;
}

}  // namespace

void InstallUrlCacheStore(UrlCacheStore* store) { Installed() = store; }
UrlCacheStore* CurrentUrlCacheStore() { return Installed(); }
std::size_t LiveEnumerations() { return Enumerations().LiveCount(); }

}  // namespace inet

// A buffer too small fails without a handle and without moving on, so the
// caller asks again from the start with the size it was given.
HANDLE FindFirstUrlCacheEntryA(LPCSTR, INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size) {
  if (inet::FindFails()) return nullptr;
  auto enumeration = std::make_unique<inet::Enumeration>();
  enumeration->entries = inet::Store().Entries();
  if (enumeration->entries.empty()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return nullptr;
  }
  if (!inet::Fill(enumeration->entries.front(), entry, size)) return nullptr;
  enumeration->next = 1;
  SetLastError(ERROR_SUCCESS);
  // The table takes the snapshot over only once the first entry is written; on the earlier returns
  // it is freed here.
  return inet::Enumerations().Add<HANDLE>(std::move(enumeration));
}

BOOL FindNextUrlCacheEntryA(HANDLE handle, INTERNET_CACHE_ENTRY_INFOA* entry, DWORD* size) {
  if (inet::FindFails()) return FALSE;
  inet::Enumeration* e = inet::Enumerations().Find(handle);
  if (!e) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (e->next >= e->entries.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  if (!inet::Fill(e->entries[e->next], entry, size)) return FALSE;
  // Moves on only after a successful copy, so a buffer too small gets the same entry again on the
  // next call.
  ++e->next;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL DeleteUrlCacheEntryA(LPCSTR url) {
  // A null URL and any refusal by the store, even for an entry in use, give the same error.
  if (!url || !inet::Store().Delete(url)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL FindCloseUrlCache(HANDLE handle) { return inet::Enumerations().Remove(handle) ? TRUE : FALSE; }
