// Clearing the browser's URL cache as the platform keeps it: what the tests
// put there through the desk (on Windows the system's own URL cache, its
// entries committed with their headers), cleared through the enumeration calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "browser/engine/engine.h"
#include "game/cache_cleaner.h"
#include "platform/inet/url_cache.h"
#include "platform/kernel/kernel.h"
#include "support/desk.h"

namespace {

class CacheCleanerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(desk::UrlCacheContent().empty()) << "a cache of an earlier test's"; }
  desk::Session desk_;
};

std::set<std::string> AsSet(const std::vector<std::string>& urls) { return {urls.begin(), urls.end()}; }

}  // namespace

// Entries larger than the cleaner's first buffer, first and later in the
// walk, make it grow the buffer and fetch the entry again.
TEST_F(CacheCleanerTest, ClearsEveryEntryOfAnySizeKeepsTheCookiesAndASecondRunFindsNothing) {
  const std::vector<std::string> urls{"http://127.0.0.1:8765/big/first", "http://127.0.0.1:8765/small/1",
                                      "http://127.0.0.1:8765/big/later", "http://127.0.0.1:8765/small/2"};
  desk::PutInUrlCache(urls[0], 6000);
  desk::PutInUrlCache(urls[1]);
  desk::PutInUrlCache(urls[2], 9000);
  desk::PutInUrlCache(urls[3]);
  desk::SetCookie("http://127.0.0.1:8765/", "player=7");
  ASSERT_EQ(AsSet(desk::UrlCacheContent()), AsSet(urls));

  EXPECT_TRUE(ClearBrowserCache());
  EXPECT_TRUE(desk::UrlCacheContent().empty());
  EXPECT_EQ(desk::CookiesFor("http://127.0.0.1:8765/"), "player=7") << "cookies are not cache";
  EXPECT_TRUE(ClearBrowserCache()) << "an empty cache is cleared too";
}

// An engine with a profile of its own (WebView2's) keeps its cache there.
TEST_F(CacheCleanerTest, TheEnginesOwnCacheIsClearedToo) {
  int cleared = 0;
  browser::SetEngineCacheClearer([&cleared] { ++cleared; });
  EXPECT_TRUE(ClearBrowserCache());
  browser::SetEngineCacheClearer(nullptr);
  EXPECT_EQ(cleared, 1);
}

TEST_F(CacheCleanerTest, ABufferTooSmallReportsTheSizeNeededAndDoesNotMoveOn) {
  desk::PutInUrlCache("http://127.0.0.1:8765/a");
  desk::PutInUrlCache("http://127.0.0.1:8765/b");
  alignas(INTERNET_CACHE_ENTRY_INFOA) unsigned char buffer[4096];
  auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOA*>(buffer);
  DWORD size = 8;
  EXPECT_EQ(FindFirstUrlCacheEntryA(nullptr, entry, &size), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(size, sizeof(INTERNET_CACHE_ENTRY_INFOA));

  size = sizeof buffer;
  HANDLE h = FindFirstUrlCacheEntryA(nullptr, entry, &size);
  ASSERT_NE(h, nullptr);
  std::set<std::string> seen{entry->lpszSourceUrlName};
  DWORD small = 16;
  EXPECT_FALSE(FindNextUrlCacheEntryA(h, entry, &small));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(small, sizeof(INTERNET_CACHE_ENTRY_INFOA));
  size = sizeof buffer;
  ASSERT_TRUE(FindNextUrlCacheEntryA(h, entry, &size)) << "the entry refused is the next one still";
  seen.insert(entry->lpszSourceUrlName);
  EXPECT_EQ(seen, (std::set<std::string>{"http://127.0.0.1:8765/a", "http://127.0.0.1:8765/b"}));
  size = sizeof buffer;
  EXPECT_FALSE(FindNextUrlCacheEntryA(h, entry, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  EXPECT_TRUE(FindCloseUrlCache(h));
}
