/*
 * Keeps icons and cursors in one handle table and converts them from and to pairs of bitmaps. New
 * icons pass through NewIcon, which guarantees the matching surface sizes that drawing and
 * rendering count on. Pixels are copied on the way in and out, so an icon and the bitmaps it came
 * from or gave rise to can be deleted in any order. IconPicture flattens colour and mask into a
 * single picture with alpha for callers that cannot combine with the screen.
 */
#include <algorithm>
#include <new>

#include "platform/gdi/icon_object.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/object_table.h"

namespace gdi::detail {

// Built on the first call, so other static initialisers may use it without depending on their
// order.
platform::HandleTable<IconObject>& Icons() {
  static platform::HandleTable<IconObject> table(0x5);
  return table;
}

// Owns the icon from the call on, so a refused one is freed. Sizes must match because painting
// reads mask rows with the colour's width and height.
HICON NewIcon(std::unique_ptr<IconObject> icon) {
  if (!icon || icon->color.empty() || icon->mask.width() != icon->color.width() ||
      icon->mask.height() != icon->color.height())
    return nullptr;
  return Icons().Add<HICON>(std::move(icon));
}

// Any non-zero alpha counts, even 1, and the scan stops there; an empty surface gives false.
bool AnyAlpha(const Surface& pixels) {
  for (int y = 0; y < pixels.height(); ++y) {
    const std::uint32_t* row = pixels.Row(y);
    for (int x = 0; x < pixels.width(); ++x)
      if (row[x] >> 24) return true;
  }
  return false;
}

Surface IconPicture(const IconObject& icon, int width, int height) {
  bool same = width == icon.width() && height == icon.height();
  Surface out;
  if (icon.hasAlpha) {
    out = ScaleSurface(icon.color, width, height, !same);
    return out;
  }
  Surface color = ScaleSurface(icon.color, width, height, false);
  Surface mask = ScaleSurface(icon.mask, width, height, false);
  out = Surface(width, height);
  // Where the mask keeps the screen the picture is transparent; pixels that
  // would invert the screen show their colour instead.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = color.Pixel(x, y) & 0xFFFFFFu;
      // The mask matters only over black: white mask with black gives 0, white mask with white
      // gives opaque white, and black mask with black gives opaque black, 0xFF000000.
      bool keep = mask.Pixel(x, y) & 0xFFFFFFu;
      out.SetPixel(x, y, keep && c == 0 ? 0u : (c | 0xFF000000u));
    }
  return out;
}

namespace {

// Goes through Row on both sides, so the copy comes out right whichever way the source orders its
// rows in memory.
Surface Copy(const Surface& from) {
  Surface out(from.width(), from.height());
  for (int y = 0; y < from.height(); ++y) std::copy_n(from.Row(y), from.width(), out.Row(y));
  return out;
}

}  // namespace

}  // namespace gdi::detail

using namespace gdi;
using namespace gdi::detail;

HICON CreateIconIndirect(const ICONINFO* info) try {
  if (!info) return nullptr;
  auto* mask = Find<BitmapObject>(info->hbmMask);
  if (!mask) return nullptr;
  auto* color = info->hbmColor ? Find<BitmapObject>(info->hbmColor) : nullptr;
  // A colour handle that is given but not found is an error; falling through would read the mask
  // as the double-height kind.
  if (info->hbmColor && !color) return nullptr;
  auto icon = std::make_unique<IconObject>();
  int width = mask->pixels.width();
  // A 32 x 64 mask without colour makes a 32 x 32 icon.
  int height = color ? color->pixels.height() : mask->pixels.height() / 2;
  if (color) width = color->pixels.width();
  if (width < 1 || height < 1) return nullptr;
  icon->mask = Surface(width, height);
  icon->color = Surface(width, height);
  // Without a colour bitmap the mask is twice as high: AND part over XOR part.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // With a colour bitmap the mask may be smaller than the icon. Pixels beyond it get 0,
      // meaning the colour covers the screen there.
      bool inMask = x < mask->pixels.width() && y < mask->pixels.height();
      icon->mask.SetPixel(x, y, inMask && (mask->pixels.Pixel(x, y) & 0xFFFFFFu) ? 0xFFFFFFu : 0u);
      if (color) {
        icon->color.SetPixel(x, y, color->pixels.Pixel(x, y));
      } else {
        // The XOR half starts one icon height down: in a 32 x 64 mask, icon row 0 takes its colour
        // from row 32.
        int xy = y + height;
        bool set = xy < mask->pixels.height() && (mask->pixels.Pixel(x, xy) & 0xFFFFFFu);
        icon->color.SetPixel(x, y, set ? 0xFFFFFFu : 0u);
      }
    }
  icon->monochrome = !color;
  // A monochrome bitmap is held as 32-bpp pixels too, but its top byte is not taken for alpha.
  icon->hasAlpha = color && !color->mono() && AnyAlpha(icon->color);
  icon->isIcon = info->fIcon != FALSE;
  // An icon's hot spot is always its centre.
  icon->hotspot = icon->isIcon ? POINT{width / 2, height / 2}
                               : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  return NewIcon(std::move(icon));
} catch (const std::bad_alloc&) {
  return nullptr;
}

// Each successful call makes new bitmaps that the caller must delete.
BOOL GetIconInfo(HICON handle, ICONINFO* info) try {
  IconObject* icon = Icons().Find(handle);
  if (!icon || !info) return FALSE;
  info->fIcon = icon->isIcon ? TRUE : FALSE;
  info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
  info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
  const int w = icon->width(), h = icon->height();
  if (icon->monochrome) {
    // Rebuilds the double-height layout that CreateIconIndirect takes, so the result can be passed
    // straight back to it.
    Surface mask(w, h * 2);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        mask.SetPixel(x, y, icon->mask.Pixel(x, y));
        mask.SetPixel(x, y + h, icon->color.Pixel(x, y) & 0xFFFFFFu);
      }
    info->hbmMask = NewBitmap(std::move(mask), 1, false);
    info->hbmColor = nullptr;
  } else {
    // Both copies first: a failure after the first bitmap would leak it.
    Surface mask = Copy(icon->mask);
    Surface color = Copy(icon->color);
    HBITMAP maskBitmap = NewBitmap(std::move(mask), 1, false);
    // The mask bitmap already has a handle here, so it has to be deleted by hand before the
    // failure travels on to the outer handler.
    try {
      info->hbmColor = NewBitmap(std::move(color), 32, false);
    } catch (const std::bad_alloc&) {
      DeleteObject(maskBitmap);
      throw;
    }
    info->hbmMask = maskBitmap;
  }
  return TRUE;
} catch (const std::bad_alloc&) {
  return FALSE;
}

BOOL DestroyIcon(HICON icon) { return Icons().Remove(icon) ? TRUE : FALSE; }

// Cursors live in the same table as icons, so one removal serves both.
BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// Copies the pixels, so either icon can be destroyed without touching the other.
HICON CopyIcon(HICON handle) try {
  IconObject* icon = Icons().Find(handle);
  if (!icon) return nullptr;
  auto copy = std::make_unique<IconObject>();
  copy->color = Copy(icon->color);
  copy->mask = Copy(icon->mask);
  copy->hasAlpha = icon->hasAlpha;
  copy->monochrome = icon->monochrome;
  copy->hotspot = icon->hotspot;
  copy->isIcon = icon->isIcon;
  return NewIcon(std::move(copy));
} catch (const std::bad_alloc&) {
  return nullptr;
}

namespace gdi {

bool RenderIcon(HICON handle, IconImage* out) try {
  IconObject* icon = Icons().Find(handle);
  if (!icon || !out) return false;
  out->pixels = IconPicture(*icon, icon->width(), icon->height());
  out->hotspot = icon->hotspot;
  out->isIcon = icon->isIcon;
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

std::size_t LiveIcons() { return Icons().LiveCount(); }

}  // namespace gdi
