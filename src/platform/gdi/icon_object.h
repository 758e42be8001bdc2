// Icons and cursors: a colour image, an AND mask and a hot spot. Internal to
// the graphics layer.
#pragma once

#include <memory>

#include "platform/base/handle_table.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace gdi::detail {

struct IconObject {
  Surface color;  // 32-bpp; straight alpha in the top byte when hasAlpha
  Surface mask;   // 0x000000 where the colour shows, 0xFFFFFF where the screen stays
  bool hasAlpha = false;
  bool monochrome = false;  // made without a colour bitmap
  POINT hotspot;
  bool isIcon = true;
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
