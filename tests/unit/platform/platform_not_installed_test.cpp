// A program that installed no desktop stops at its first use, with one line
// that says what is missing, instead of running on a desktop no one sees.
#include <gtest/gtest.h>

#include <functional>

#include "platform/host/host.h"
#include "platform/inet/url_cache.h"

namespace {

TEST(NotInstalledDeathTest, TheHostAndTheUrlCacheStopTheProcessWithOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    std::function<void()> use;
  };
  const Case cases[] = {
      {"host",
       [] {
         host::InstallHost(nullptr);
         host::CurrentHost().ScreenSize();
       }},
      {"URL cache store (enumerate)",
       [] {
         inet::InstallUrlCacheStore(nullptr);
         INTERNET_CACHE_ENTRY_INFOA entry;
         DWORD size = sizeof entry;
         FindFirstUrlCacheEntryA(nullptr, &entry, &size);
       }},
      {"URL cache store (delete)",
       [] {
         inet::InstallUrlCacheStore(nullptr);
         DeleteUrlCacheEntryA("http://a/1");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = c.what;
    name = name.substr(0, name.find(" ("));
    EXPECT_DEATH(c.use(), "^fatal: no " + name + " is installed \\(the program installs its desktop before it runs\\)\n$");
  }
}

}  // namespace
