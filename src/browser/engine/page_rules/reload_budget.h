// How often a view brings its page back by itself after it died (its web
// process ended, or its script hung and was stopped): a few times in a row,
// then no more until a while has passed, so that a page that dies every time
// is not loaded for ever.
#pragma once

#include <cstdint>
#include <deque>

namespace browser::page_rules {

class ReloadBudget {
 public:
  static constexpr int kReloads = 3;
  static constexpr std::int64_t kWindowMs = 60'000;

  // True when a reload at `nowMs` is within the budget, which it then uses.
  bool Spend(std::int64_t nowMs) {
    while (!recent_.empty() && nowMs - recent_.front() >= kWindowMs) recent_.pop_front();
    if (static_cast<int>(recent_.size()) >= kReloads) return false;
    recent_.push_back(nowMs);
    return true;
  }

 private:
  std::deque<std::int64_t> recent_;
};

}  // namespace browser::page_rules
