// How long an action of the player's (a click, a key pressed in the page)
// lets a page act on it: what it may open outside the launcher, whether it
// may hold the pointer. Browsers give a page about a second after a click
// (WebKit's user gesture lasts as long); a page that waits longer acts on
// its own.
#pragma once

#include <cstdint>

namespace browser::page_rules {

inline constexpr std::int64_t kPlayerActionMs = 1000;

// Whether an action at `actedAtMs` still counts at `nowMs` (one clock's ms).
inline bool StillActing(std::int64_t actedAtMs, std::int64_t nowMs) { return nowMs - actedAtMs <= kPlayerActionMs; }

}  // namespace browser::page_rules
