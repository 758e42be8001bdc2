// What a page may open outside the launcher (the player's browser, their
// mail program): one thing for each action of the player's in the view, the
// first the page asks for after it. The rest are dropped, and said so once.
#pragma once

#include <cstdint>
#include <set>

namespace browser::page_rules {

class OutsideOpenings {
 public:
  enum class Verdict { Open, Drop, DropAndSay };

  // A press of a mouse button. Presses do not add up: each leaves one.
  void ButtonPressed() { Act(); }
  // A press of a key (by its hardware code); a key held down repeats its
  // press, which is no new action.
  void KeyPressed(std::uint16_t key) {
    if (held_.insert(key).second) Act();
  }
  void KeyReleased(std::uint16_t key) { held_.erase(key); }
  // A press where the platform tells a repeat apart itself (Windows marks a
  // held key's repeats in their message): every fresh press is an action,
  // also when the key's last release went to another window.
  void FreshKeyPressed() { Act(); }
  // Keys let go elsewhere are never seen released here.
  void FocusLost() { held_.clear(); }

  // A page asks to open one thing outside.
  Verdict Ask() {
    if (left_) {
      left_ = false;
      return Verdict::Open;
    }
    if (said_) return Verdict::Drop;
    said_ = true;
    return Verdict::DropAndSay;
  }

 private:
  void Act() {
    left_ = true;
    said_ = false;
  }

  bool left_ = false;
  bool said_ = false;
  std::set<std::uint16_t> held_;
};

}  // namespace browser::page_rules
