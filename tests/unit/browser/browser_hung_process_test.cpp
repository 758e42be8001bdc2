// When the WebKit engine ends a web process that does not answer.
#include <gtest/gtest.h>

#include <cstdint>

#include "browser/engine/webkit/module/hung_process_guard.h"

using browser::webkit::HungProcessGuard;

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
