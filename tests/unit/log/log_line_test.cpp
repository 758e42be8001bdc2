// The text of the player's log: time stamps, and what a line may show of a URL.
#include <gtest/gtest.h>

#include <string>

#include "log/log_line.h"

namespace {

std::string Stamp(std::int64_t ms) {
  char out[player_log::kTimeStampLength];
  player_log::FormatTimeStamp(ms, out);
  return std::string(out, sizeof out);
}

TEST(LogLine, TimeStampsAreUtcToTheMillisecond) {
  struct Case {
    std::int64_t ms;
    const char* text;
  } cases[] = {
      {0, "1970-01-01 00:00:00.000Z"},
      {951782400000, "2000-02-29 00:00:00.000Z"},    // a leap day of a century's leap year
      {4107542399999, "2100-02-28 23:59:59.999Z"},   // and a century that is none
      {1797580800123, "2026-12-18 08:00:00.123Z"},
      {-1, "1969-12-31 23:59:59.999Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(Stamp(c.ms), c.text) << c.ms;
}

TEST(LogLine, AUrlKeepsItsSchemeHostAndPathOnly) {
  struct Case {
    const char* line;
    const char* logged;
  } cases[] = {
      {"cannot load https://login.example.com/wdlogin?ticket=ab12&uid=7: the server is down",
       "cannot load https://login.example.com/wdlogin: the server is down"},
      {"cannot load http://u:secret@10.0.0.1:8080/game/play#session=x", "cannot load http://10.0.0.1:8080/game/play"},
      {"LoginPageUrl \"https://h/p?k=v\" in /etc/x.ini is not a web address",
       "LoginPageUrl \"https://h/p\" in /etc/x.ini is not a web address"},
      {"stopped: http://h?only-a-query", "stopped: http://h"},
      {"dropped, mailto:a@b.example?attach=/etc/passwd", "dropped, mailto:a@b.example"},
      {"a web process ended: crashed (0xC0000005)", "a web process ended: crashed (0xC0000005)"},
      {"cannot read C:\\users\\张三\\launcher.ini: not a regular file",
       "cannot read C:\\users\\张三\\launcher.ini: not a regular file"},
      {"trace load at 12.5 08:00:01", "trace load at 12.5 08:00:01"},
  };
  for (const Case& c : cases) EXPECT_EQ(player_log::WithoutSecrets(c.line), c.logged);
}

}  // namespace
