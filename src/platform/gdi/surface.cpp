#include "platform/gdi/surface.h"

#include <algorithm>

namespace gdi {

Surface::Surface(int width, int height, RowOrder order)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), order_(order) {
  std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  memory_ = std::make_unique<std::uint32_t[]>(std::max<std::size_t>(count, 1));
}

void Surface::Fill(std::uint32_t value) {
  std::fill_n(memory_.get(), static_cast<std::size_t>(width_) * height_, value);
}

void Surface::Resize(int width, int height, std::uint32_t fill) {
  if (width == width_ && height == height_) return;
  Surface next(width, height, order_);
  next.Fill(fill);
  int w = std::min(width_, next.width_);
  int h = std::min(height_, next.height_);
  for (int y = 0; y < h; ++y) std::copy_n(Row(y), w, next.Row(y));
  *this = std::move(next);
}

}  // namespace gdi
