// Where the launcher's artwork puts its parts, in window pixels: the artwork
// is drawn for these boxes, the program places its children in them, and the
// end-to-end tests and scripts read them from here (one box per line).
#pragma once

namespace layout {

struct Box {
  int x, y, cx, cy;
};

inline constexpr Box kLoginView{557, 334, 590, 408};
inline constexpr Box kLauncherMinimize{1108, 254, 31, 29};
inline constexpr Box kLauncherClose{1143, 256, 44, 41};
// The game window's banner at the left of its title bar.
inline constexpr Box kGameLogo{0, 0, 178, 27};

}  // namespace layout
