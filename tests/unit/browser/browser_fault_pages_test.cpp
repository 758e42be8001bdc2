// The pages shown when a page cannot be, and how often a page that died is
// brought back by itself: the same on every engine.
#include <gtest/gtest.h>

#include <string>

#include "browser/engine/page_rules/fault_pages.h"
#include "browser/engine/page_rules/reload_budget.h"

namespace {

using browser::page_rules::CrashedPage;
using browser::page_rules::LoadFailedPage;
using browser::page_rules::ReloadBudget;
using browser::page_rules::Retry;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(FaultPages, AFailedWebAddressSaysWhyAndIsTriedAgainByItselfAndByALink) {
  std::string page = LoadFailedPage("http://127.0.0.1:8765/wdlogin?a=1&b=2", "Could not connect: Connection refused");
  EXPECT_NE(page.find("页面暂时无法打开"), std::string::npos);
  EXPECT_NE(page.find("Could not connect: Connection refused"), std::string::npos);
  EXPECT_NE(page.find("<meta http-equiv=\"refresh\" content=\"10;url=http://127.0.0.1:8765/wdlogin?a=1&amp;b=2\">"),
            std::string::npos);
  EXPECT_NE(page.find("<a href=\"http://127.0.0.1:8765/wdlogin?a=1&amp;b=2\">立即重试</a>"), std::string::npos);
}

// Where the page cannot reach the address (a port the browser refuses), the
// launcher tries again, and the page offers no way that would do nothing.
TEST(FaultPages, APageTheLauncherRetriesSaysSoWithoutARefreshOrLink) {
  std::string page = LoadFailedPage("http://127.0.0.1:9/wdlogin", "no port 9", Retry::ByLauncher);
  EXPECT_NE(page.find("no port 9"), std::string::npos);
  EXPECT_NE(page.find("10 秒后自动重试。"), std::string::npos);
  EXPECT_EQ(page.find("refresh"), std::string::npos);
  EXPECT_EQ(Count(page, "<a "), 0);
}

TEST(FaultPages, WhatComesFromOutsideCannotAddMarkup) {
  const std::string hostile = "\"><script>alert(1)</script><a href='x'>";
  for (const std::string& page : {LoadFailedPage("http://h/" + hostile, hostile), CrashedPage("https://h/" + hostile)}) {
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(Count(page, "<a "), 1) << page;
    EXPECT_EQ(page.find("'x'"), std::string::npos);
  }
}

TEST(FaultPages, OnlyWebAddressesAreOfferedAgain) {
  for (const std::string url : {"file:///etc/passwd", "javascript:alert(1)", "about:blank", ""}) {
    EXPECT_EQ(LoadFailedPage(url, "failed").find("refresh"), std::string::npos) << url;
    EXPECT_EQ(Count(LoadFailedPage(url, "failed"), "<a "), 0) << url;
    EXPECT_EQ(Count(CrashedPage(url), "<a "), 0) << url;
  }
  EXPECT_NE(CrashedPage("https://game.example/play").find("<a href=\"https://game.example/play\">重新加载</a>"),
            std::string::npos);
}

TEST(ReloadBudgetTest, AFewReloadsInARowThenNoneUntilTheWindowHasPassed) {
  ReloadBudget budget;
  EXPECT_TRUE(budget.Spend(0));
  EXPECT_TRUE(budget.Spend(1'000));
  EXPECT_TRUE(budget.Spend(2'000));
  EXPECT_FALSE(budget.Spend(3'000));
  EXPECT_FALSE(budget.Spend(59'999));
  EXPECT_TRUE(budget.Spend(60'000));  // the first one has left the window
  EXPECT_FALSE(budget.Spend(60'500));
  EXPECT_TRUE(budget.Spend(200'000));
}

}  // namespace
