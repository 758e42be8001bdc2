// Clearing the browser's URL cache through our layer's enumeration calls,
// over a store that refuses, grows and fails as the test says: what the
// platform's own cache cannot be made to do.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/cache_cleaner.h"
#include "platform/inet/url_cache.h"
#include "platform/kernel/kernel.h"
#include "support/fault_arming.h"
#include "support/test_desktop.h"

namespace {

// Stands in for the URL cache beneath the enumeration calls, so that ClearBrowserCache walks and
// deletes what a test has put in entries. Delete logs each URL before it checks for a refusal, so
// a failed attempt shows in deleted too, and snapshots counts the requests for the whole list.
// Entries hands out a copy, so erasing does not disturb a list already given out. The fixture
// below installs the store for each test and restores the default afterwards.
class FakeStore : public inet::UrlCacheStore {
 public:
  std::vector<inet::CacheEntry> entries;
  std::set<std::string> refuse;
  std::vector<std::string> deleted;
  int snapshots = 0;

  std::vector<inet::CacheEntry> Entries() override {
    ++snapshots;
    return entries;
  }
  bool Delete(const std::string& url) override {
    deleted.push_back(url);
    if (refuse.count(url)) return false;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const inet::CacheEntry& e) { return e.url == url; });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
  }
};

// The headers set an entry's size: 6000 bytes exceed a 4096-byte buffer, the default 10 do not.
inet::CacheEntry Entry(std::string url, DWORD type = NORMAL_CACHE_ENTRY, std::size_t headerBytes = 10) {
  inet::CacheEntry e;
  e.url = std::move(url);
  e.type = type;
  e.headers = std::string(headerBytes, 'h');
  return e;
}

class CacheStoreTest : public ::testing::Test {
 protected:
  CacheStoreTest() { inet::InstallUrlCacheStore(&store); }
  // This body runs before the store member is destroyed, so the layer is given the default store
  // while the old one still exists.
  ~CacheStoreTest() override { test_support::InstallDefaultUrlCacheStore(); }
  FakeStore store;
};

}  // namespace

TEST_F(CacheStoreTest, DeletesEverythingButCookiesAndASecondRunFindsOnlyWhatTheFirstLeft) {
  store.entries = {Entry("http://a/1"), Entry("Cookie:player@a/", COOKIE_CACHE_ENTRY), Entry("http://a/2"),
                   Entry("http://a/busy"), Entry("http://a/3", STICKY_CACHE_ENTRY)};
  store.refuse = {"http://a/busy"};
  EXPECT_TRUE(ClearBrowserCache());
  // The cookie is never offered for deletion, the sticky entry is, and the walk goes on to the
  // last entry after the refusal.
  EXPECT_EQ(store.deleted, (std::vector<std::string>{"http://a/1", "http://a/2", "http://a/busy", "http://a/3"}));
  ASSERT_EQ(store.entries.size(), 2u);
  EXPECT_EQ(store.entries[0].url, "Cookie:player@a/");
  EXPECT_EQ(store.entries[1].url, "http://a/busy");

  store.deleted.clear();
  // The refused entry fails again and the result is still true: a refused delete does not count as
  // a failed run.
  EXPECT_TRUE(ClearBrowserCache());
  EXPECT_EQ(store.deleted, (std::vector<std::string>{"http://a/busy"}));
  EXPECT_EQ(inet::LiveEnumerations(), 0u) << "the enumeration handle is closed";
}

TEST_F(CacheStoreTest, LargeEntriesGrowTheBufferAndAreFetchedAgain) {
  // First and later entries larger than 4096 bytes: the first is fetched again
  // with FindFirst, the later ones with FindNext, and all are deleted.
  store.entries = {Entry("http://big/first", NORMAL_CACHE_ENTRY, 6000), Entry("http://small/1"),
                   Entry("http://big/later", NORMAL_CACHE_ENTRY, 9000), Entry("http://small/2")};
  EXPECT_TRUE(ClearBrowserCache());
  EXPECT_EQ(store.deleted,
            (std::vector<std::string>{"http://big/first", "http://small/1", "http://big/later", "http://small/2"}));
  // The later 9000-byte entry adds no snapshot, because its retry continues the open enumeration.
  EXPECT_EQ(store.snapshots, 2) << "one refused FindFirst for the size, then the enumeration";
  EXPECT_TRUE(store.entries.empty());
}

TEST_F(CacheStoreTest, AnEmptyCacheIsCleared) {
  EXPECT_TRUE(ClearBrowserCache());
  EXPECT_TRUE(store.deleted.empty());
}

TEST_F(CacheStoreTest, AFindThatFailsOtherwiseEndsTheRunWithFalseAndClosesTheHandle) {
  store.entries = {Entry("http://a/1"), Entry("http://a/2"), Entry("http://a/3")};
  fault::FailNthCall(fault::Point::UrlCacheFind, 2);  // the second find call fails
  EXPECT_FALSE(ClearBrowserCache());
  EXPECT_EQ(store.deleted, (std::vector<std::string>{"http://a/1"}));
  EXPECT_EQ(inet::LiveEnumerations(), 0u);
}
