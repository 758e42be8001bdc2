// What a page may open outside the launcher (the player's browser, their
// mail program): one thing for each action of the player's in the view, the
// first the page asks for within kPlayerActionMs of it. The rest are
// dropped, and said so once.
#pragma once

#include <cstdint>
#include <set>

#include "browser/engine/page_rules/player_action.h"

namespace browser::page_rules {

// Times are milliseconds of one monotonic clock.
class OutsideOpenings {
 public:
  enum class Verdict { Open, Drop, DropAndSay };

  // A press of a mouse button. Presses do not add up: each leaves one.
  void ButtonPressed(std::int64_t nowMs) { Act(nowMs); }
  // A press of a key (by its hardware code); a key held down repeats its
  // press, which is no new action.
  void KeyPressed(std::uint16_t key, std::int64_t nowMs) {
    if (held_.insert(key).second) Act(nowMs);
  }
  void KeyReleased(std::uint16_t key) { held_.erase(key); }
  // A press where the platform tells a repeat apart itself (Windows marks a
  // held key's repeats in their message): every fresh press is an action,
  // also when the key's last release went to another window.
  void FreshKeyPressed(std::int64_t nowMs) { Act(nowMs); }
  // Keys let go elsewhere are never seen released here.
  void FocusLost() { held_.clear(); }

  // A page asks to open one thing outside.
  Verdict Ask(std::int64_t nowMs) {
    if (left_ && StillActing(actedAt_, nowMs)) {
      left_ = false;
      return Verdict::Open;
    }
    left_ = false;
    if (said_) return Verdict::Drop;
    said_ = true;
    return Verdict::DropAndSay;
  }

 private:
  void Act(std::int64_t nowMs) {
    left_ = true;
    said_ = false;
    actedAt_ = nowMs;
  }

  bool left_ = false;
  bool said_ = false;
  std::int64_t actedAt_ = 0;
  std::set<std::uint16_t> held_;
};

}  // namespace browser::page_rules
