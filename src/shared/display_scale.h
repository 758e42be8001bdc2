// What a monitor's DPI (96 at 100 %) means for each kind of pixel the program
// draws. Artwork scales by whole factors only (fractions would blur it).
#pragma once

namespace layout {

inline constexpr unsigned kNormalDpi = 96;

// The desktop's whole scale: the largest whole factor not above its own
// (150 % gives 1), for artwork that must not outgrow what the player chose.
constexpr int WholeScale(unsigned dpi) { return dpi < 2 * kNormalDpi ? 1 : static_cast<int>(dpi / kNormalDpi); }

// The game window's chrome: the whole factor nearest the monitor's, halves
// up (150 % gives 2, 125 % gives 1). The platform's own menus and boxes
// around it grow by the exact scale; the nearest whole factor keeps the title
// bar closest to them, and at a tie the larger buttons are the easier to hit.
constexpr int ChromeScale(unsigned dpi) {
  int scale = static_cast<int>((dpi + kNormalDpi / 2) / kNormalDpi);
  return scale < 1 ? 1 : scale;
}

// A page's zoom, as a browser zooms pages at that scale.
constexpr double PageZoom(unsigned dpi) { return dpi == 0 ? 1.0 : static_cast<double>(dpi) / kNormalDpi; }

}  // namespace layout
