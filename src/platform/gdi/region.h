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

  // Holds a pixman_region32_t (its size and alignment are checked where it is used).
  alignas(8) std::byte storage_[24];
};

}  // namespace gdi
