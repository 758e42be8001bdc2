// What a page may make an engine do (every engine follows these rules):
// where its navigations go, what leaves for the desktop, which answers are
// never shown or saved.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "browser/engine/page_rules/outside_openings.h"
#include "browser/engine/page_rules/page_rules.h"
#include "browser/engine/page_rules/permission_rule.h"
#include "browser/web_address.h"

namespace {

using browser::page_rules::Destination;
using browser::page_rules::DestinationOf;
using browser::page_rules::ForDesktop;
using browser::page_rules::ForLine;
using browser::page_rules::GoesToDesktop;
using browser::page_rules::IsOfOrigin;
using browser::page_rules::IsSaveOnly;
using browser::page_rules::kPlayerActionMs;
using browser::page_rules::OutsideOpenings;
using browser::page_rules::Permission;
using browser::page_rules::PermissionRule;
using browser::page_rules::RefusedPort;
using browser::page_rules::WithoutAttachments;

TEST(PageRules, WebAddressesAreHttpAndHttpsOnlyInAnyCase) {
  struct Case {
    const char* url;
    bool web;
  };
  for (Case c : {Case{"http://127.0.0.1:8765/wdlogin", true}, Case{"HTTPS://example.com/", true},
                 Case{"hTtP://x/", true}, Case{"http:relative", false}, Case{" http://x/", false},
                 Case{"httpx://x/", false}, Case{"file:///etc/hostname?server_id=1", false},
                 Case{"data:text/html,http://x/", false}, Case{"", false}}) {
    EXPECT_EQ(browser::IsWebAddress(c.url), c.web) << c.url;
  }
}

TEST(PageRules, NavigationsLoadWebAndPageBuiltAddressesAndDropTheRest) {
  struct Case {
    const char* url;
    bool gesture;
    Destination expected;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8765/game?server_id=1", false, Destination::Load},
      {"https://example.com/", true, Destination::Load},
      {"about:blank", false, Destination::Load},
      {"data:text/html,hello", false, Destination::Load},
      {"blob:http://127.0.0.1:8765/0d9c", false, Destination::Load},
      {"javascript:login()", false, Destination::Load},  // the page's own script, in the page
      {"mailto:support@example.com", true, Destination::MailProgram},
      {"MAILTO:support@example.com", true, Destination::MailProgram},
      {"mailto:support@example.com", false, Destination::Drop},  // a page's own script
      {"file:///etc/hostname", true, Destination::Drop},
      {"tel:+861012345678", true, Destination::Drop},
      {"steam://run/1", true, Destination::Drop},
      {"ftp://example.com/file", true, Destination::Drop},
      {"no scheme at all", true, Destination::Drop},
      {"", true, Destination::Drop},
  };
  for (const Case& c : cases) EXPECT_EQ(DestinationOf(c.url, c.gesture), c.expected) << c.url << " " << c.gesture;
}

TEST(PageRules, OnlyWebAddressesAndMailGoToTheDesktopAndOnlyOnThePlayersAction) {
  struct Case {
    const char* url;
    bool gesture;
    bool goes;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8765/news", true, true},   {"https://example.com/", true, true},
      {"mailto:support@example.com", true, true},  {"http://127.0.0.1:8765/news", false, false},
      {"mailto:support@example.com", false, false}, {"file:///etc/hostname", true, false},
      {"about:blank", true, false},                 {"data:text/html,x", true, false},
      {"javascript:alert(1)", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(GoesToDesktop(c.url, c.gesture), c.goes) << c.url << " " << c.gesture;
}

TEST(PageRules, MailGoesWithoutTheParametersThatAttachFiles) {
  struct Case {
    const char* url;
    const char* handed;
  };
  const Case cases[] = {
      {"mailto:support@example.com", "mailto:support@example.com"},
      {"mailto:support@example.com?subject=help", "mailto:support@example.com?subject=help"},
      {"mailto:x@y?attach=/etc/passwd&attachment=file:///etc/passwd", "mailto:x@y"},
      {"mailto:x@y?subject=a&ATTACH=/etc/passwd&body=b", "mailto:x@y?subject=a&body=b"},
      {"mailto:x@y?Attachment=x;attach=y;subject=s", "mailto:x@y?subject=s"},
      {"mailto:x@y?%61ttach=/etc/passwd&%41TTACHMENT=/etc/shadow&%20attach%20=z", "mailto:x@y"},
      {"MAILTO:x@y?attach", "MAILTO:x@y"},  // no value: still a file to attach
      {"mailto:x@y?subject=attach=/etc/passwd&body=attachment", "mailto:x@y?subject=attach=/etc/passwd&body=attachment"},
      {"mailto:x@y?attached=1&attachments=2&cc=z", "mailto:x@y?attached=1&attachments=2&cc=z"},
      {"mailto:x@y?&&subject=a;;", "mailto:x@y?&&subject=a;;"},
      {"mailto:x@y?%6", "mailto:x@y?%6"},
      // Where a C string ends, and blanks or controls a mail program drops.
      {"mailto:x@y?attach%00=/etc/passwd&subject=s", "mailto:x@y?subject=s"},
      {"mailto:x@y?attach%00ignored=/etc/passwd", "mailto:x@y"},
      {"mailto:x@y?%01%41ttach%7F=/etc/passwd", "mailto:x@y"},
      {"mailto:x@y?%00attach=/etc/passwd", "mailto:x@y?%00attach=/etc/passwd"},  // an empty name
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutAttachments(c.url), c.handed) << c.url;
}

// Whatever path hands an address to the desktop, it goes through this.
TEST(PageRules, WhatGoesToTheDesktopHoldsOnlyAUrlsCharactersAndNoAttachments) {
  struct Case {
    const char* url;
    const char* handed;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8765/news?from=a&b=%20c#top", "http://127.0.0.1:8765/news?from=a&b=%20c#top"},
      {"https://[::1]:8443/x;y=1?a=(1)*2+3,$!'@~", "https://[::1]:8443/x;y=1?a=(1)*2+3,$!'@~"},
      {"mailto:gm@example.com?%61ttach=C:\\secret.txt&subject=hi", "mailto:gm@example.com?subject=hi"},
      {"MAILTO:gm@example.com?ATTACH=x", "MAILTO:gm@example.com"},
      // An address that would end a quoted argument and start another.
      {"mailto:gm@example.com\" /a \"C:\\Users\\p\\secret.docx",
       "mailto:gm@example.com%22%20/a%20%22C:%5CUsers%5Cp%5Csecret.docx"},
      {"http://h/a b\tc\n<>^`{|}", "http://h/a%20b%09c%0A%3C%3E%5E%60%7B%7C%7D"},
      {"http://h/%zz%4g%41%", "http://h/%25zz%254g%41%25"},
      {"http://h/\xe6\xb8\xb8\x7f", "http://h/%E6%B8%B8%7F"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ForDesktop(c.url), c.handed) << c.url;
}

TEST(PageRules, AnOriginIsItsSchemeHostAndPort) {
  struct Case {
    const char* url;
    const char* origin;
    bool of;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8765/wdlogin", "http://127.0.0.1:8765", true},
      {"HTTP://Login.Example/a?b", "http://login.example", true},
      {"http://login.example/", "http://login.example:80", true},
      {"https://login.example:443/", "https://login.example", true},
      {"http://user:pw@login.example:8765/", "http://login.example:8765", true},
      {"http://[::1]:8765/", "http://[::1]:8765", true},
      {"http://127.0.0.1:8765/", "http://localhost:8765", false},
      {"http://127.0.0.1:8765/", "http://127.0.0.1:8766", false},
      {"http://login.example/", "https://login.example", false},
      {"http://login.example.evil/", "http://login.example", false},
      {"data:text/html,x", "http://login.example", false},
      {"about:blank", "about:blank", false},
      {"http://:8765/", "http://:8765", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOfOrigin(c.url, c.origin), c.of) << c.url << " " << c.origin;
}

// The player's actions, and what a page asks to open after each.
TEST(PageRules, OneThingOutsideForEachActionOfThePlayers) {
  using Verdict = OutsideOpenings::Verdict;
  OutsideOpenings openings;
  std::int64_t t = 5000;
  EXPECT_EQ(openings.Ask(t), Verdict::DropAndSay) << "nothing before the player acts";
  EXPECT_EQ(openings.Ask(t), Verdict::Drop);

  openings.ButtonPressed(t);
  EXPECT_EQ(openings.Ask(t + 10), Verdict::Open) << "the first after a click";
  EXPECT_EQ(openings.Ask(t + 10), Verdict::DropAndSay) << "the rest dropped, said once";
  for (int i = 0; i < 298; ++i) ASSERT_EQ(openings.Ask(t + 10), Verdict::Drop);

  openings.ButtonPressed(t);
  openings.ButtonPressed(t);
  EXPECT_EQ(openings.Ask(t), Verdict::Open);
  EXPECT_EQ(openings.Ask(t), Verdict::DropAndSay) << "presses do not add up";

  openings.KeyPressed(36, t);
  EXPECT_EQ(openings.Ask(t), Verdict::Open) << "a key's press acts too";
  openings.KeyPressed(36, t);  // held down, repeating
  EXPECT_EQ(openings.Ask(t), Verdict::DropAndSay) << "a repeat is no new action";
  openings.KeyReleased(36);
  openings.KeyPressed(36, t);
  EXPECT_EQ(openings.Ask(t), Verdict::Open);
  openings.FocusLost();  // released in another window
  openings.KeyPressed(36, t);
  EXPECT_EQ(openings.Ask(t), Verdict::Open);
  // Where the platform marks repeats itself, each fresh press acts.
  openings.FreshKeyPressed(t);
  EXPECT_EQ(openings.Ask(t), Verdict::Open);
  EXPECT_EQ(openings.Ask(t), Verdict::DropAndSay);
}

// A press is the player's for about a second: a script that waits longer
// (a timer, minutes later) opens nothing with it.
TEST(PageRules, AnOpeningCountsOnlyShortlyAfterThePlayersAction) {
  using Verdict = OutsideOpenings::Verdict;
  struct Case {
    std::int64_t after;
    Verdict verdict;
  };
  for (Case c : {Case{0, Verdict::Open}, Case{kPlayerActionMs, Verdict::Open},
                 Case{kPlayerActionMs + 1, Verdict::DropAndSay}, Case{5 * 60 * 1000, Verdict::DropAndSay}}) {
    OutsideOpenings openings;
    openings.ButtonPressed(1000);
    EXPECT_EQ(openings.Ask(1000 + c.after), c.verdict) << c.after << " ms after";
    EXPECT_NE(openings.Ask(1000 + c.after), Verdict::Open) << "and once only";
  }
  OutsideOpenings late;
  late.FreshKeyPressed(0);
  EXPECT_EQ(late.Ask(kPlayerActionMs + 1), Verdict::DropAndSay);
  EXPECT_EQ(late.Ask(kPlayerActionMs + 2), Verdict::Drop) << "said once";
  late.FreshKeyPressed(kPlayerActionMs + 3);
  EXPECT_EQ(late.Ask(kPlayerActionMs + 3), Verdict::Open) << "the next action leaves one again";
}

TEST(PageRules, NothingButThePointerLockIsEverGranted) {
  for (Permission p : {Permission::Camera, Permission::Microphone, Permission::ScreenCapture, Permission::MediaDevices,
                       Permission::Geolocation, Permission::Notifications, Permission::ClipboardRead,
                       Permission::ProtectedMedia, Permission::MediaPlugins, Permission::StorageAccess,
                       Permission::Sensors, Permission::Other}) {
    PermissionRule rule;
    rule.ButtonPressed(100);
    EXPECT_FALSE(rule.Grant(p, true, 100)) << static_cast<int>(p) << ", even right after a click in the game view";
  }
}

// The steps of a page that asks for the pointer: the player's clicks, their
// letting go, and what it asks, in order.
TEST(PageRules, ThePointerIsTheGameViewsOnlyForAClickOfThePlayers) {
  struct Step {
    enum { Click, Release, Ask } what;
    std::int64_t at;
    bool granted = false;  // for Ask
  };
  struct Case {
    const char* what;
    bool gameView;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a click, then the page locks", true, {{Step::Click, 0}, {Step::Ask, 150, true}}},
      {"never in the login view", false, {{Step::Click, 0}, {Step::Ask, 150, false}}},
      {"no click at all", true, {{Step::Ask, 0, false}}},
      {"a click too long ago", true, {{Step::Click, 0}, {Step::Ask, kPlayerActionMs + 1, false}}},
      {"one click, one lock", true, {{Step::Click, 0}, {Step::Ask, 10, true}, {Step::Ask, 20, false}}},
      // The page of a reviewer: it asks again on Escape's keyup and 50 ms
      // after each release; only the player's next click gives it back.
      {"Escape lets go, and the page's asking again is refused",
       true,
       {{Step::Click, 0}, {Step::Ask, 100, true}, {Step::Click, 400}, {Step::Release, 500}, {Step::Ask, 560, false},
        {Step::Ask, 610, false}, {Step::Click, 3000}, {Step::Ask, 3100, true}}},
      {"the window lost the focus right after a click",
       true,
       {{Step::Click, 0}, {Step::Release, 5}, {Step::Ask, 50, false}}},
  };
  for (const Case& c : cases) {
    PermissionRule rule;
    int n = 0;
    for (const Step& step : c.steps) {
      ++n;
      if (step.what == Step::Click) rule.ButtonPressed(step.at);
      if (step.what == Step::Release) rule.PointerReleased();
      if (step.what == Step::Ask) {
        EXPECT_EQ(rule.Grant(Permission::PointerLock, c.gameView, step.at), step.granted) << c.what << ", step " << n;
      }
    }
  }
}

TEST(PageRules, PortsThatBrowsersNeverConnectToAreKnownByTheAddress) {
  struct Case {
    const char* url;
    int port;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9/wdlogin", 9},
      {"HTTPS://login.example:25/", 25},
      {"http://user:pw@login.example:6667?x", 6667},
      {"http://login.example:10080#top", 10080},
      {"http://[::1]:22/game?server_id=1", 22},
      {"http://127.0.0.1:8765/wdlogin", 0},
      {"http://login.example/", 0},
      {"http://login.example:/", 0},
      {"http://[::1]/wdlogin", 0},      // the address's colons are no port
      {"http://login.example:09/", 9},  // leading zeros name the same port
      {"http://login.example:99999999/", 0},
      {"http://a.example/x:9", 0},      // a colon in the path
      {"http://a.example/?u=http://b.example:9", 0},
      {"ftp://login.example:21/", 0},   // not a web address
  };
  for (const Case& c : cases) EXPECT_EQ(RefusedPort(c.url), c.port) << c.url;
}

TEST(PageRules, WhatAPageSentStandsInADiagnosticLinePrintableAndBounded) {
  EXPECT_EQ(ForLine("http://h/a b"), "http://h/a b");
  EXPECT_EQ(ForLine("a\nb\rc\x7f\x01"), "a?b?c??");
  EXPECT_EQ(ForLine("http://h/游戏"), "http://h/游戏") << "UTF-8 stays";
  std::string endless = "http://h/" + std::string(1000, 'x');
  EXPECT_EQ(ForLine(endless), endless.substr(0, 300) + "...");
  EXPECT_EQ(ForLine(endless.substr(0, 300)), endless.substr(0, 300));
}

TEST(PageRules, AttachmentsAndTypesNotShownAreSaveOnly) {
  struct Case {
    const char* disposition;
    bool typeShown;
    bool saveOnly;
  };
  const Case cases[] = {
      {"", true, false},
      {"inline", true, false},
      {"inline; filename=\"attachment.txt\"", true, false},
      {"attachment", true, true},
      {"attachment; filename=\"notes.txt\"", true, true},
      {"  ATTACHMENT ;filename=x", true, true},
      {"attachments", true, false},
      {"", false, true},  // a type the engine cannot show
      {"inline", false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSaveOnly(c.disposition, c.typeShown), c.saveOnly) << "'" << c.disposition << "' " << c.typeShown;
}

}  // namespace
