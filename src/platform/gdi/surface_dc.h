// What the window layer and the hosts need of the graphics beyond the
// platform's calls: DCs onto window surfaces, region values behind handles,
// icon pixels for presenting, and the live object count.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace gdi {

// A DC that draws onto `surface` (which must outlive it) with the logical
// origin at `origin` in surface coordinates, clipped to `visible` (surface
// coordinates). Deleted with DeleteDC.
HDC CreateSurfaceDC(Surface* surface, POINT origin, const Region& visible);
// The visible part changes when the window layer moves things under a DC.
void SetSurfaceDCVisible(HDC hdc, POINT origin, const Region& visible);

// The value of a region handle (nullptr for a bad handle).
const Region* RegionOf(HRGN region);
HRGN CreateRegionHandle(Region value);

// The pixels of a bitmap (nullptr for a bad handle); monochrome bitmaps hold
// 0x000000 and 0xFFFFFF.
const Surface* BitmapPixels(HBITMAP bitmap);
int BitmapBitsPerPixel(HBITMAP bitmap);
// A 32-bpp bitmap owned by the caller's handle; bottom-up rows when `dib`.
HBITMAP CreateBitmapFromSurface(Surface pixels, int bitsPerPixel);

// An icon or cursor drawn on transparency, as premultiplied-free ARGB.
struct IconImage {
  Surface pixels;  // alpha in the top byte
  POINT hotspot;
  bool isIcon = true;
};
bool RenderIcon(HICON icon, IconImage* out);
// The icon as drawn for `size` x `size` pixels (a panel's size): its file's
// image of that size, else the smallest larger one, else the largest, scaled
// to fit; without a file kept, its own pixels scaled.
bool RenderIconAtSize(HICON icon, int size, IconImage* out);
// The sizes its file holds, smallest first; none without a file kept.
std::vector<int> IconFileSizes(HICON icon);

// Live GDI objects (bitmaps, brushes, pens, fonts, regions, DCs) and icons,
// as the platform counts them per process.
std::size_t LiveGdiObjects();
std::size_t LiveIcons();

}  // namespace gdi
