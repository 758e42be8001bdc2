/*
 * Region calls on handles: the handles are looked up, the arguments checked, and the work is left
 * to Region. The later functions edit a DC's clip, held as an optional region in device
 * coordinates, where no value means unclipped and an empty region means nothing can be drawn.
 * After such an edit ClipType builds a new Target, so the caller learns the type of the clip that
 * results and not of the region passed in.
 */
#include <cstring>

#include "platform/gdi/device_contexts.h"
#include "platform/gdi/surface_dc.h"

using namespace gdi;
using namespace gdi::detail;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Corners may come in any order: 10, 10, 2, 2 gives 2..10 both ways. Without the swap, Region
  // would take the rectangle as having no area.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return CreateRegionHandle(Region(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN ExtCreateRegion(const XFORM* transform, DWORD count, const RGNDATA* data) {
  // Transforms are not supported. The size test also keeps the subtraction of the header size
  // below from wrapping.
  if (transform || !data || count < sizeof(RGNDATAHEADER)) return nullptr;
  RGNDATAHEADER header;
  std::memcpy(static_cast<void*>(&header), static_cast<const void*>(data), sizeof header);
  if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES) return nullptr;
  // Dividing the room left, rather than multiplying nCount, means a huge count cannot wrap past
  // the test. With a 32-byte header and 16-byte rectangles, a count of 64 allows (64 - 32) / 16 =
  // 2 of them.
  if (header.nCount > (count - sizeof(RGNDATAHEADER)) / sizeof(RECT)) return nullptr;
  std::vector<RECT> rects(header.nCount);
  if (header.nCount)
    std::memcpy(rects.data(), reinterpret_cast<const char*>(data) + sizeof(RGNDATAHEADER), header.nCount * sizeof(RECT));
  // Empty or inverted rectangles add nothing.
  return CreateRegionHandle(Region::FromRects(rects.data(), rects.size()));
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
  auto* target = Find<RegionObject>(dest);
  const Region* a = RegionOf(source1);
  if (!target || !a) return ERROR_REGION;
  // A copy is done before source2 is looked at, so that handle may be anything in this mode.
  if (mode == RGN_COPY) {
    target->value = *a;
    return RegionType(target->value);
  }
  const Region* b = RegionOf(source2);
  if (!b) return ERROR_REGION;
  // Worked out on a copy, so dest may also be one of the sources, and an unknown mode leaves dest
  // as it was.
  Region result = *a;
  switch (mode) {
    case RGN_AND: result.Intersect(*b); break;
    case RGN_OR: result.Union(*b); break;
    case RGN_XOR: result.Xor(*b); break;
    case RGN_DIFF: result.Subtract(*b); break;
    default: return ERROR_REGION;
  }
  target->value = std::move(result);
  return RegionType(target->value);
}

int GetRgnBox(HRGN region, RECT* box) {
  const Region* value = RegionOf(region);
  if (!value || !box) return ERROR_REGION;
  *box = value->Bounds();
  return RegionType(*value);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  const Region* value = RegionOf(region);
  return value && value->Contains(x, y) ? TRUE : FALSE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
  auto* object = Find<RegionObject>(region);
  if (!object) return ERROR_REGION;
  object->value.Offset(dx, dy);
  return RegionType(object->value);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  const Region* first = RegionOf(a);
  const Region* second = RegionOf(b);
  if (!first || !second) return ERROR_REGION;
  return *first == *second ? TRUE : FALSE;
}

// Meant to be called twice: with null data it gives the size needed, then it fills a buffer of at
// least that size. Two rectangles need 32 + 2 * 16 = 64 bytes. A shorter buffer gets 0 and is not
// written to; success returns the caller's count, even where less was written.
DWORD GetRegionData(HRGN region, DWORD count, RGNDATA* data) {
  const Region* value = RegionOf(region);
  if (!value) return 0;
  std::vector<RECT> rects = value->Rects();
  DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  if (!data) return needed;
  if (count < needed) return 0;
  RGNDATAHEADER header;
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  header.rcBound = value->Bounds();
  std::memcpy(static_cast<void*>(data), static_cast<const void*>(&header), sizeof header);
  if (!rects.empty())
    std::memcpy(reinterpret_cast<char*>(data) + sizeof(RGNDATAHEADER), rects.data(), rects.size() * sizeof(RECT));
  return count;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  const Region* value = RegionOf(region);
  Target target;
  if (!value || !TargetOf(hdc, &target)) return FALSE;
  PatternSource pattern(*DcOf(hdc), target, brush);
  // A null brush paints nothing, yet the call succeeds.
  if (pattern.IsNull()) return TRUE;
  // Moved to surface coordinates on a copy, so the caller's region stays where it was.
  Region area = *value;
  area.Offset(target.offset.x, target.offset.y);
  FillRegionWith(target, area, pattern);
  return TRUE;
}

// ---- The clip of a DC ------------------------------------------------------

namespace {

int ClipType(HDC hdc) {
  Target target;
  if (!TargetOf(hdc, &target)) return ERROR_REGION;
  return RegionType(target.clip);
}

// What the DC could draw on without a clip, in device coordinates.
Region WholeDevice(const DeviceContext& dc) {
  if (dc.memory) {
    // A memory DC is bounded by its selected bitmap; with none found there is nothing to draw on.
    auto* bitmap = Find<BitmapObject>(dc.state.bitmap);
    return bitmap ? Region(RECT{0, 0, bitmap->pixels.width(), bitmap->pixels.height()}) : Region();
  }
  Region visible = dc.visible;
  // Takes the DC's origin off again: with an origin of x = 100, visible pixels 100..300 become
  // 0..200.
  visible.Offset(-dc.origin.x, -dc.origin.y);
  return visible;
}

// Orders the corners, then adds the viewport: with a viewport x of 5, left 10 and right 2 become
// 7..15.
RECT DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  POINT v = dc.state.viewport;
  return {left + v.x, top + v.y, right + v.x, bottom + v.y};
}

}  // namespace

int SelectClipRgn(HDC hdc, HRGN region) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return ERROR_REGION;
  if (!region) {
    dc->state.clip.reset();
  } else {
    const Region* value = RegionOf(region);
    // A handle that is not a region leaves the old clip in force.
    if (!value) return ERROR_REGION;
    dc->state.clip = *value;  // a copy: the caller keeps its region
  }
  return ClipType(hdc);
}

int GetClipBox(HDC hdc, RECT* box) {
  Target target;
  if (!box || !TargetOf(hdc, &target)) return ERROR_REGION;
  RECT bounds = target.clip.Bounds();
  // An empty clip is reported as zeros and not shifted; an offset of 10, 20 would otherwise turn
  // it into a box at -10, -20.
  if (target.clip.IsEmpty())
    *box = {};
  else
    *box = {bounds.left - target.offset.x, bounds.top - target.offset.y, bounds.right - target.offset.x,
            bounds.bottom - target.offset.y};
  return RegionType(target.clip);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return ERROR_REGION;
  RECT rect = DeviceRect(*dc, left, top, right, bottom);
  // With no clip yet, the rectangle itself becomes the clip, even when it is empty.
  if (dc->state.clip)
    dc->state.clip->Intersect(rect);
  else
    dc->state.clip = Region(rect);
  return ClipType(hdc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return ERROR_REGION;
  RECT rect = DeviceRect(*dc, left, top, right, bottom);
  // Subtracting needs something to subtract from, so an unclipped DC first gets its whole drawable
  // area. What is stored is a snapshot, which does not follow later changes of that area.
  if (!dc->state.clip) dc->state.clip = WholeDevice(*dc);
  dc->state.clip->Subtract(Region(rect));
  return ClipType(hdc);
}
