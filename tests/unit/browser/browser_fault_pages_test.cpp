// The pages shown when a page cannot be, and how often a dead page process
// brings its page back by itself, or ends one that does not answer.
#include <gtest/gtest.h>

#include <string>

#include "browser/engine/webkit/module/fault_pages.h"
#include "browser/engine/webkit/module/hung_process_guard.h"
#include "browser/engine/webkit/module/reload_budget.h"

namespace {

using browser::webkit::CrashedPage;
using browser::webkit::HungProcessGuard;
using browser::webkit::LoadFailedPage;
using browser::webkit::ReloadBudget;
using browser::webkit::Retry;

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

TEST(HungProcessGuardTest, AProcessIsEndedOnlyAfterLongSilenceAndOncePerPageAskedFor) {
  constexpr std::int64_t hung = HungProcessGuard::kHungMs;
  HungProcessGuard guard;
  guard.PageAsked();
  EXPECT_EQ(guard.EndAt(), -1) << "one that answers stays";
  guard.Answering(false, 1'000);
  EXPECT_EQ(guard.EndAt(), 1'000 + hung) << "silent: hung only after a while";
  guard.Answering(false, 4'000);
  EXPECT_EQ(guard.EndAt(), 1'000 + hung) << "still silent since the first time";
  guard.Answering(true, 5'000);
  EXPECT_EQ(guard.EndAt(), -1) << "slow, and caught up: it stays";

  guard.Answering(false, 20'000);
  ASSERT_EQ(guard.EndAt(), 20'000 + hung);
  guard.Ended();
  // Its successor is slow on a busy machine: it keeps its chance, however
  // long it is silent, until the next page is asked for.
  guard.Answering(false, 40'000);
  EXPECT_EQ(guard.EndAt(), -1);
  guard.PageAsked();
  EXPECT_EQ(guard.EndAt(), 40'000 + hung);
}
