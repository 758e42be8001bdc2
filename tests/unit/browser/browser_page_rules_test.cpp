// What a page may make the WebKit engine do: where its navigations go, what
// leaves for the desktop, which answers are never shown or saved.
#include <gtest/gtest.h>

#include "browser/engine/webkit/module/page_rules.h"
#include "browser/web_address.h"

namespace {

using browser::webkit::Destination;
using browser::webkit::DestinationOf;
using browser::webkit::GoesToDesktop;
using browser::webkit::IsSaveOnly;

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
