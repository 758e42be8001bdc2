// Icons and cursors: a colour image, an AND mask and a hot spot. Internal to
// the graphics layer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace gdi::detail {

// A stretch of one row whose pixels draw alike at the icon's own size: the
// screen stays, the colour covers it, or each pixel needs the full sum.
struct IconRun {
  enum Kind : std::uint8_t { Keep, Cover, Mix };
  int begin = 0, end = 0;
  Kind kind = Keep;
  std::uint32_t mix = 0;  // blended runs: where their terms start in IconRuns::mixes
};
struct IconRuns {
  std::vector<IconRun> runs;
  // Per blended pixel, the colour's part of the sum in four 16-bit lanes.
  std::vector<std::uint64_t> mixes;
  std::vector<std::size_t> rowStart;  // runs of row y: [rowStart[y], rowStart[y + 1])
};

struct IconObject {
  Surface color;  // 32-bpp; straight alpha in the top byte when hasAlpha
  Surface mask;   // 0x000000 where the colour shows, 0xFFFFFF where the screen stays
  bool hasAlpha = false;
  bool monochrome = false;  // made without a colour bitmap
  POINT hotspot;
  bool isIcon = true;
  // The file it was loaded from, when that outlives every icon (a resource):
  // its other sizes, for a desktop that asks for one.
  std::span<const unsigned char> source;
  // Made on first draw: an icon's pixels do not change once it exists.
  std::shared_ptr<const IconRuns> runs;
  int width() const { return color.width(); }
  int height() const { return color.height(); }
};

platform::HandleTable<IconObject>& Icons();
HICON NewIcon(std::unique_ptr<IconObject> icon);
// Alpha counts only when some pixel has a non-zero alpha byte.
bool AnyAlpha(const Surface& pixels);

// A copy at another size: bilinear over premultiplied colour, or nearest.
Surface ScaleSurface(const Surface& source, int width, int height, bool bilinear);
// The icon on transparency at a size, as straight-alpha ARGB.
Surface IconPicture(const IconObject& icon, int width, int height);

}  // namespace gdi::detail
