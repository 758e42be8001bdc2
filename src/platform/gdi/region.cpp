/*
 * Pixel-set arithmetic on top of pixman: a Region keeps a live engine value in its byte storage
 * from constructor to destructor. A change that may allocate takes one path: MayAllocate is asked,
 * the engine call runs, and Check takes the outcome. The operations on two regions first take over
 * the other's failed_ mark, so a failure early in a chain still shows at its end. Rectangles are
 * half-open, and one without area adds no pixels.
 */
#include "platform/gdi/region.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/base/fault_points.h"

namespace gdi {
namespace {

pixman_box32_t BoxOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
bool IsProper(const RECT& r) { return r.left < r.right && r.top < r.bottom; }

}  // namespace

static_assert(sizeof(pixman_region32_t) <= sizeof(Region) && alignof(pixman_region32_t) <= 8,
              "Region's storage holds a pixman_region32_t");

pixman_region32* Region::Raw() { return std::launder(reinterpret_cast<pixman_region32_t*>(storage_)); }
const pixman_region32* Region::Raw() const {
  return std::launder(reinterpret_cast<const pixman_region32_t*>(storage_));
}

// Success leaves an earlier mark in place; only Clear, an assignment or being moved from can take
// it away.
void Region::Check(bool done) {
  if (done) return;
  pixman_region32_clear(Raw());
  failed_ = true;
}

bool Region::MayAllocate() { return !fault::CallFails(fault::Point::RegionAllocation); }

Region::Region() { pixman_region32_init(Raw()); }

Region::Region(const RECT& rect) {
  if (IsProper(rect))
    pixman_region32_init_rect(Raw(), rect.left, rect.top, static_cast<unsigned>(rect.right - rect.left),
                              static_cast<unsigned>(rect.bottom - rect.top));
  else
    pixman_region32_init(Raw());
}

Region::Region(const Region& other) : failed_(other.failed_) {
  pixman_region32_init(Raw());
  // When MayAllocate says no, the engine call is skipped. The storage must already hold a valid
  // value by then, since Check clears it.
  Check(MayAllocate() && pixman_region32_copy(Raw(), const_cast<pixman_region32_t*>(other.Raw())));
}

// The engine's region is its extents and a pointer to its rectangles (or to
// one of the engine's shared empty values): it moves as bytes, and the one
// moved from is left empty.
Region::Region(Region&& other) noexcept : failed_(std::exchange(other.failed_, false)) {
  std::memcpy(storage_, other.storage_, sizeof storage_);
  // Init, not fini: the rectangles now belong to this object, and freeing them here would leave it
  // with a dangling pointer.
  pixman_region32_init(other.Raw());
}

Region& Region::operator=(const Region& other) {
  if (this == &other) return *this;
  failed_ = other.failed_;
  // The engine's copy replaces the old value itself, so no fini is needed. The mark is set before
  // this, so that Check can still add a failure of the copy.
  Check(MayAllocate() && pixman_region32_copy(Raw(), const_cast<pixman_region32_t*>(other.Raw())));
  return *this;
}

Region& Region::operator=(Region&& other) noexcept {
  if (this == &other) return *this;
  // The old rectangles go first, as the bytes copied next overwrite the only pointer to them.
  // Without the self test above, this would free the value about to be kept.
  pixman_region32_fini(Raw());
  std::memcpy(storage_, other.storage_, sizeof storage_);
  failed_ = std::exchange(other.failed_, false);
  pixman_region32_init(other.Raw());
  return *this;
}

Region::~Region() { pixman_region32_fini(Raw()); }

Region Region::FromRects(const RECT* rects, std::size_t count) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    if (IsProper(rects[i])) boxes.push_back(BoxOf(rects[i]));
  Region result;
  if (boxes.empty()) return result;
  // Asked while result is still a live empty region, which Check needs in order to clear it.
  if (!MayAllocate()) {
    result.Check(false);
    return result;
  }
  // init_rects treats its target as raw storage, so the default value is ended first.
  pixman_region32_fini(result.Raw());
  result.Check(pixman_region32_init_rects(result.Raw(), boxes.data(), static_cast<int>(boxes.size())));
  return result;
}

bool Region::IsEmpty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(Raw())); }

RECT Region::Bounds() const {
  // An empty region gives all zeros, whatever extents the engine holds for it.
  if (IsEmpty()) return {};
  const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(Raw()));
  return {b->x1, b->y1, b->x2, b->y2};
}

bool Region::Contains(int x, int y) const {
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(Raw()), x, y, nullptr);
}

bool Region::Intersects(const RECT& rect) const {
  if (!IsProper(rect)) return false;
  pixman_box32_t box = BoxOf(rect);
  // The engine answers in, part or out; both of the first two mean shared pixels. Rectangles that
  // merely touch at an edge share none.
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(Raw()), &box) != PIXMAN_REGION_OUT;
}

std::vector<RECT> Region::Rects() const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(Raw()), &n);
  std::vector<RECT> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return out;
}

std::size_t Region::RectCount() const {
  return static_cast<std::size_t>(pixman_region32_n_rects(const_cast<pixman_region32_t*>(Raw())));
}

void Region::Offset(int dx, int dy) { pixman_region32_translate(Raw(), dx, dy); }

void Region::Clear() {
  pixman_region32_clear(Raw());
  failed_ = false;
}

Region& Region::Union(const Region& other) {
  failed_ = failed_ || other.failed_;
  Check(MayAllocate() && pixman_region32_union(Raw(), Raw(), const_cast<pixman_region32_t*>(other.Raw())));
  return *this;
}

Region& Region::Union(const RECT& rect) {
  if (IsProper(rect))
    Check(MayAllocate() && pixman_region32_union_rect(Raw(), Raw(), rect.left, rect.top,
                                                      static_cast<unsigned>(rect.right - rect.left),
                                                      static_cast<unsigned>(rect.bottom - rect.top)));
  return *this;
}

Region& Region::Intersect(const Region& other) {
  failed_ = failed_ || other.failed_;
  Check(MayAllocate() && pixman_region32_intersect(Raw(), Raw(), const_cast<pixman_region32_t*>(other.Raw())));
  return *this;
}

// A rectangle without area becomes an empty region here and so empties this one, whereas Union
// ignores such a rectangle.
Region& Region::Intersect(const RECT& rect) { return Intersect(Region(rect)); }

Region& Region::Subtract(const Region& other) {
  failed_ = failed_ || other.failed_;
  Check(MayAllocate() && pixman_region32_subtract(Raw(), Raw(), const_cast<pixman_region32_t*>(other.Raw())));
  return *this;
}

Region& Region::Xor(const Region& other) {
  // The union less the overlap. The overlap must be taken before Union changes this region. For
  // 0..10 and 5..15 on one row, 0..15 less 5..10 leaves 0..5 and 10..15.
  Region both(*this);
  both.Intersect(other);
  Union(other);
  return Subtract(both);
}

bool operator==(const Region& a, const Region& b) {
  // Compares the engine's values alone; failed_ takes no part.
  return pixman_region32_equal(const_cast<pixman_region32_t*>(a.Raw()), const_cast<pixman_region32_t*>(b.Raw()));
}

}  // namespace gdi
