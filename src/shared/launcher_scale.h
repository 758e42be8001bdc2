// The factor the launcher's artwork is drawn at, on every desktop: the
// largest whole factor, up to the desktop's own, at which the whole launcher
// fits the work area. A launcher drawn larger than the screen leaves its
// caption buttons where no player can press them.
#pragma once

namespace layout {

struct Size {
  int cx, cy;
};

// `desktopScale`: the desktop's whole scale factor (2 at 200 %, 1 at 150 %).
constexpr int LauncherScale(int desktopScale, Size artwork, Size workArea) {
  int scale = desktopScale;
  while (scale > 1 && (artwork.cx * scale > workArea.cx || artwork.cy * scale > workArea.cy)) --scale;
  return scale < 1 ? 1 : scale;
}

}  // namespace layout
