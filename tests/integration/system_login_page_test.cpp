// What the login page setting takes, on either platform: an absolute web
// address with a host, and nothing else.
#include <gtest/gtest.h>

#include "platform/shell/settings.h"

namespace {

TEST(WebUrlTest, OnlyAbsoluteHttpAndHttpsUrlsWithAHost) {
  for (const char* url : {"http://login.example/wdlogin", "HTTPS://Login.Example:8443/wdlogin?a=1#b",
                          "http://127.0.0.1:8765/wdlogin", "http://[::1]/wdlogin"})
    EXPECT_TRUE(shell::IsWebUrl(url)) << url;
  for (const char* url : {"", "login.example/wdlogin", "http:///wdlogin", "http://", "http:/login.example/",
                          "file:///etc/passwd", "javascript:alert(1)", "about:blank", "ftp://login.example/",
                          "http://login example/", "http://login.example/a b", "http://login.example/\n",
                          "http://login.example:99999/", "http://login.example/%zz"})
    EXPECT_FALSE(shell::IsWebUrl(url)) << url;
}

}  // namespace
