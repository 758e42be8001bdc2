// What the login page setting takes, on either platform: an absolute web
// address with a host, and nothing else; and how a settings file's text is
// read for it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/ini_text.h"
#include "settings/web_url.h"

namespace {

// `text` (UTF-8) in UTF-16 of either order, after `mark`.
std::string Utf16(std::string mark, const std::string& text, bool bigEndian) {
  // The text is decoded to whole code points first, since a character beyond U+FFFF needs two
  // UTF-16 units. The input must be valid UTF-8: continuation bytes are read without a check.
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask drops the length bits of the lead byte. For 登, E7 99 BB, n is 3 and the mask 0x0F,
    // leaving 7; the two continuation bytes add six bits each and give 0x767B.
    char32_t p = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) p = p << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points += p;
    i += static_cast<std::size_t>(n);
  }
  // Appends to the by-value mark, which thus grows into the result; the byte order mark, if one is
  // given, stays in front.
  auto unit = [&](char32_t u) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    mark += bigEndian ? hi : lo;
    mark += bigEndian ? lo : hi;
  };
  for (char32_t p : points) {
    if (p < 0x10000) {
      unit(p);
    } else {
      // A surrogate pair: U+1F3AE less 0x10000 is 0xF3AE, whose upper bits 0x3C give D83C and
      // lower ten bits 0x3AE give DFAE.
      unit(0xD800 + ((p - 0x10000) >> 10));
      unit(0xDC00 + ((p - 0x10000) & 0x3FF));
    }
  }
  return mark;
}

TEST(WebUrlTest, OnlyAbsoluteHttpAndHttpsUrlsWithAHost) {
  for (const char* url : {"http://login.example/wdlogin", "HTTPS://Login.Example:8443/wdlogin?a=1#b",
                          "http://127.0.0.1:8765/wdlogin", "http://[::1]/wdlogin", "http://[::1]:65535/",
                          "http://player@login.example/", "https://登录.example/登录", "http://login.example:/"})
    EXPECT_TRUE(settings::IsWebUrl(url)) << url;
  // Among the refused are a missing host, a port above 65535, blanks and line ends, and a percent
  // sign without two hex digits after it.
  for (const char* url : {"", "login.example/wdlogin", "http:///wdlogin", "http://", "http:/login.example/",
                          "file:///etc/passwd", "javascript:alert(1)", "about:blank", "ftp://login.example/",
                          "http://login example/", "http://login.example/a b", "http://login.example/\n",
                          "http://login.example:99999/", "http://login.example/%zz", "http://login.example:80x/",
                          "http://a@b@login.example/", "http://[::1/", "http://[zz]/", "http://login]/",
                          "http://login.example/?q=%4"})
    EXPECT_FALSE(settings::IsWebUrl(url)) << url;
}

TEST(IniTextTest, FindsTheKeyAsTheProfileCallsDoAndSaysWhatIsMissing) {
  // No value means the key was not found, while an empty string means it is there with nothing
  // after the equals sign. The reason stays empty whenever there is a value, so those rows leave
  // it out.
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> value;
    const char* whyNone = "";
  };
  // The garbage row gives its length, 16, because its text holds zero bytes that would end a C
  // string early. The half character comes from adding one byte to whole UTF-16 units.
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
      // As Notepad saves "Unicode" and PowerShell 5.1 writes, and in the other order.
      {"UTF-16LE", Utf16("\xFF\xFE", "[Launcher]\r\nLoginPageUrl=https://登录.example/\r\n", false),
       "https://登录.example/"},
      {"UTF-16BE", Utf16("\xFE\xFF", "[Launcher]\nLoginPageUrl=https://a.example/\U0001F3AE\n", true),
       "https://a.example/\U0001F3AE"},
      {"UTF-16 cut in half a character", Utf16("\xFF\xFE", "[Launcher]\n", false) + "L", std::nullopt,
       "its UTF-16 text ends in half a character"},
      {"UTF-16 without its mark is not read as such", Utf16("", "[Launcher]\nLoginPageUrl=x\n", false), std::nullopt,
       "no [Launcher] group"},
      {"garbage", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\x1B[0m\xFF\xFF", 16), std::nullopt, "no [Launcher] group"},
  };
  for (const Case& c : cases) {
    settings::IniValue found = settings::FindIniValue(c.text, "Launcher", "LoginPageUrl");
    // Value and reason are both compared in every row, so a found key must also come without a
    // reason.
    EXPECT_EQ(found.value, c.value) << c.name;
    EXPECT_EQ(found.whyNone, c.whyNone) << c.name;
  }
}

}  // namespace
