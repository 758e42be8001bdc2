// A set of pixels as y-x banded rectangles: the value behind an HRGN, a
// window's shape, an update region and a DC's clip.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/win_types.h"

// The region engine's value, kept inside Region without its header.
struct pixman_region32;

namespace gdi {

class Region {
 public:
  Region();
  explicit Region(const RECT& rect);
  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept;
  ~Region();

  static Region FromRects(const RECT* rects, std::size_t count);

  // An allocation of the region engine's failed on the way to this value:
  // it is not the one asked for (it holds nothing), and the calls that gave
  // it report ERROR. A value set anew (Clear, or one assigned) starts clean.
  bool Failed() const { return failed_; }
  bool IsEmpty() const;
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& rect) const;
  std::vector<RECT> Rects() const;
  std::size_t RectCount() const;

  void Offset(int dx, int dy);
  void Clear();
  Region& Union(const Region& other);
  Region& Union(const RECT& rect);
  Region& Intersect(const Region& other);
  Region& Intersect(const RECT& rect);
  Region& Subtract(const Region& other);
  Region& Xor(const Region& other);

  friend bool operator==(const Region& a, const Region& b);

 private:
  pixman_region32* Raw();
  const pixman_region32* Raw() const;
  // Takes the result of a call of the engine's that allocates: on failure
  // the engine leaves the region unusable, so it is emptied and marked.
  void Check(bool done);
  // Whether an allocation may be tried (the tests can make it fail).
  static bool MayAllocate();

  // Holds a pixman_region32_t (its size and alignment are checked where it is used).
  alignas(8) std::byte storage_[24];
  bool failed_ = false;
};

}  // namespace gdi
