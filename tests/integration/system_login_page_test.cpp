// What the login page setting takes, on either platform: an absolute web
// address with a host, and nothing else; and how a settings file's text is
// read for it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/ini_text.h"
#include "settings/web_url.h"

namespace {

TEST(WebUrlTest, OnlyAbsoluteHttpAndHttpsUrlsWithAHost) {
  for (const char* url : {"http://login.example/wdlogin", "HTTPS://Login.Example:8443/wdlogin?a=1#b",
                          "http://127.0.0.1:8765/wdlogin", "http://[::1]/wdlogin", "http://[::1]:65535/",
                          "http://player@login.example/", "https://登录.example/登录", "http://login.example:/"})
    EXPECT_TRUE(settings::IsWebUrl(url)) << url;
  for (const char* url : {"", "login.example/wdlogin", "http:///wdlogin", "http://", "http:/login.example/",
                          "file:///etc/passwd", "javascript:alert(1)", "about:blank", "ftp://login.example/",
                          "http://login example/", "http://login.example/a b", "http://login.example/\n",
                          "http://login.example:99999/", "http://login.example/%zz", "http://login.example:80x/",
                          "http://a@b@login.example/", "http://[::1/", "http://[zz]/", "http://login]/",
                          "http://login.example/?q=%4"})
    EXPECT_FALSE(settings::IsWebUrl(url)) << url;
}

TEST(IniTextTest, FindsTheKeyAsTheProfileCallsDoAndSaysWhatIsMissing) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> value;
    const char* whyNone = "";
  };
  const Case cases[] = {
      {"plain", "[Launcher]\nLoginPageUrl=https://a.example/x\n", "https://a.example/x"},
      {"names in any case", "[launcher]\nloginpageurl = https://a.example/x \n", "https://a.example/x"},
      {"byte-order mark and CRLF", "\xEF\xBB\xBF[Launcher]\r\nLoginPageUrl=https://a.example/\r\n", "https://a.example/"},
      {"first of two", "[Launcher]\nLoginPageUrl=one\nLoginPageUrl=two\n", "one"},
      {"comments", "; [Launcher]\n[Launcher]\n# LoginPageUrl=no\nLoginPageUrl=yes\n", "yes"},
      {"another group", "[Other]\nLoginPageUrl=no\n[Launcher]\nOther=1\n", std::nullopt, "no LoginPageUrl in [Launcher]"},
      {"after its group", "[Launcher]\n[Other]\nLoginPageUrl=no\n", std::nullopt, "no LoginPageUrl in [Launcher]"},
      {"outside any group", "LoginPageUrl=no\n", std::nullopt, "no [Launcher] group"},
      {"empty value", "[Launcher]\nLoginPageUrl=\n", ""},
      {"no line end", "[Launcher]\nLoginPageUrl=last", "last"},
      {"not a key line", "[Launcher]\nLoginPageUrl\n", std::nullopt, "no LoginPageUrl in [Launcher]"},
  };
  for (const Case& c : cases) {
    settings::IniValue found = settings::FindIniValue(c.text, "Launcher", "LoginPageUrl");
    EXPECT_EQ(found.value, c.value) << c.name;
    EXPECT_EQ(found.whyNone, c.whyNone) << c.name;
  }
}

}  // namespace
