// A window region made of a mask bitmap's non-transparent pixels.
#pragma once

#include <vector>

#include "framework/afx_gdi_objects.h"

// A pixel is transparent when each of its red, green and blue values lies
// from the transparent colour's value up to that value plus the tolerance's
// (capped at 255). Returns a temporary wrapper (the handle goes to
// SetWindowRgn, which owns it from then on), or NULL when no region was made.
CRgn* RegionFromMaskBitmap(HBITMAP mask, COLORREF transparentColour = RGB(0, 0, 0), COLORREF tolerance = 0x101010);

namespace region_from_mask {
// While set, the rectangle count of every batch handed to ExtCreateRegion is
// appended here (nullptr: nothing is recorded).
void RecordBatches(std::vector<DWORD>* sink);
}  // namespace region_from_mask
