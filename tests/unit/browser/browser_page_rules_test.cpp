// What a page may make an engine do (every engine follows these rules):
// where its navigations go, what leaves for the desktop, which answers are
// never shown or saved.
#include <gtest/gtest.h>

#include <string>

#include "browser/engine/page_rules/outside_openings.h"
#include "browser/engine/page_rules/page_rules.h"
#include "browser/web_address.h"

namespace {

using browser::page_rules::Destination;
using browser::page_rules::DestinationOf;
using browser::page_rules::ForLine;
using browser::page_rules::GoesToDesktop;
using browser::page_rules::IsSaveOnly;
using browser::page_rules::OutsideOpenings;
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
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutAttachments(c.url), c.handed) << c.url;
}

// The player's actions, and what a page asks to open after each.
TEST(PageRules, OneThingOutsideForEachActionOfThePlayers) {
  using Verdict = OutsideOpenings::Verdict;
  OutsideOpenings openings;
  EXPECT_EQ(openings.Ask(), Verdict::DropAndSay) << "nothing before the player acts";
  EXPECT_EQ(openings.Ask(), Verdict::Drop);

  openings.ButtonPressed();
  EXPECT_EQ(openings.Ask(), Verdict::Open) << "the first after a click";
  EXPECT_EQ(openings.Ask(), Verdict::DropAndSay) << "the rest dropped, said once";
  for (int i = 0; i < 298; ++i) ASSERT_EQ(openings.Ask(), Verdict::Drop);

  openings.ButtonPressed();
  openings.ButtonPressed();
  EXPECT_EQ(openings.Ask(), Verdict::Open);
  EXPECT_EQ(openings.Ask(), Verdict::DropAndSay) << "presses do not add up";

  openings.KeyPressed(36);
  EXPECT_EQ(openings.Ask(), Verdict::Open) << "a key's press acts too";
  openings.KeyPressed(36);  // held down, repeating
  EXPECT_EQ(openings.Ask(), Verdict::DropAndSay) << "a repeat is no new action";
  openings.KeyReleased(36);
  openings.KeyPressed(36);
  EXPECT_EQ(openings.Ask(), Verdict::Open);
  openings.FocusLost();  // released in another window
  openings.KeyPressed(36);
  EXPECT_EQ(openings.Ask(), Verdict::Open);
  // Where the platform marks repeats itself, each fresh press acts.
  openings.FreshKeyPressed();
  EXPECT_EQ(openings.Ask(), Verdict::Open);
  EXPECT_EQ(openings.Ask(), Verdict::DropAndSay);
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
