#include <array>

#include "platform/gdi/device_contexts.h"

namespace gdi::detail {
namespace {

constexpr int kColorCount = 31;

std::array<COLORREF, kColorCount>& Scheme() {
  static std::array<COLORREF, kColorCount> colors = {
      RGB(200, 200, 200),  // 0 scroll bar
      RGB(0, 0, 0),        // 1 desktop
      RGB(153, 180, 209),  // 2 active caption
      RGB(191, 205, 219),  // 3 inactive caption
      RGB(240, 240, 240),  // 4 menu
      RGB(255, 255, 255),  // 5 window
      RGB(100, 100, 100),  // 6 window frame
      RGB(0, 0, 0),        // 7 menu text
      RGB(0, 0, 0),        // 8 window text
      RGB(0, 0, 0),        // 9 caption text
      RGB(180, 180, 180),  // 10 active border
      RGB(244, 247, 252),  // 11 inactive border
      RGB(171, 171, 171),  // 12 app workspace
      RGB(0, 120, 215),    // 13 highlight
      RGB(255, 255, 255),  // 14 highlight text
      RGB(240, 240, 240),  // 15 button face
      RGB(160, 160, 160),  // 16 button shadow
      RGB(109, 109, 109),  // 17 grey text
      RGB(0, 0, 0),        // 18 button text
      RGB(0, 0, 0),        // 19 inactive caption text
      RGB(255, 255, 255),  // 20 button highlight
      RGB(105, 105, 105),  // 21 3D dark shadow
      RGB(227, 227, 227),  // 22 3D light
      RGB(0, 0, 0),        // 23 info text
      RGB(255, 255, 225),  // 24 info background
      RGB(0, 0, 0),        // 25 (unused)
      RGB(0, 102, 204),    // 26 hot light
      RGB(185, 209, 234),  // 27 gradient active caption
      RGB(215, 228, 242),  // 28 gradient inactive caption
      RGB(0, 120, 215),    // 29 menu highlight
      RGB(240, 240, 240),  // 30 menu bar
  };
  return colors;
}

std::array<HBRUSH, kColorCount>& Brushes() {
  static std::array<HBRUSH, kColorCount> brushes{};
  return brushes;
}

}  // namespace

COLORREF SysColor(int index) { return index >= 0 && index < kColorCount ? Scheme()[index] : 0; }

}  // namespace gdi::detail

using namespace gdi::detail;

DWORD GetSysColor(int index) { return SysColor(index); }

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kColorCount) return nullptr;
  HBRUSH& brush = Brushes()[index];
  if (!brush) brush = NewSolidBrush(Scheme()[index], true);
  return brush;
}

// Windows are not told (no WM_SYSCOLORCHANGE): they read the scheme when
// they paint. Entries out of range are skipped.
BOOL SetSysColors(int count, const int* elements, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (!elements || !colors))) return FALSE;
  for (int i = 0; i < count; ++i) {
    int index = elements[i];
    if (index < 0 || index >= kColorCount) continue;
    Scheme()[index] = colors[i] & 0xFFFFFF;
    // The system brush follows its colour.
    if (auto* brush = Find<BrushObject>(Brushes()[index])) brush->color = colors[i] & 0xFFFFFF;
  }
  return TRUE;
}
