// A set of pixels as y-x banded rectangles: the value behind an HRGN, a
// window's shape, an update region and a DC's clip.
#pragma once

#include <pixman.h>

#include <vector>

#include "platform/base/win_types.h"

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

  const pixman_region32_t* raw() const { return &region_; }

 private:
  pixman_region32_t region_;
};

}  // namespace gdi
