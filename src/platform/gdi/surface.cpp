#include "platform/gdi/surface.h"

#include <algorithm>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/fault_points.h"

namespace gdi {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Zeroed pixel memory. A window-sized buffer goes in huge pages where the
// system offers them: a first touch of each small page costs more than the
// drawing does, and it is paid again for every window and bitmap made.
std::uint32_t* AllocatePixels(std::size_t count) {
  if (fault::CallFails(fault::Point::PixelAllocation)) throw std::bad_alloc();
  std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(std::uint32_t);
  if (bytes < kHugePage) {
    void* block = std::calloc(bytes, 1);
    if (!block) throw std::bad_alloc();
    return static_cast<std::uint32_t*>(block);
  }
  std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (!block) throw std::bad_alloc();
  madvise(block, rounded, MADV_HUGEPAGE);  // a hint; small pages still work
  std::memset(block, 0, bytes);
  return static_cast<std::uint32_t*>(block);
}

}  // namespace

Surface::Surface(int width, int height, RowOrder order)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), order_(order) {
  std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  memory_ = std::shared_ptr<std::uint32_t[]>(AllocatePixels(count), [](std::uint32_t* p) { std::free(p); });
}

void Surface::Fill(std::uint32_t value) {
  std::fill_n(memory_.get(), static_cast<std::size_t>(width_) * height_, value);
}

void Surface::Resize(int width, int height, std::uint32_t fill) {
  if (width == width_ && height == height_) return;
  Surface next(width, height, order_);
  if (fill != 0) next.Fill(fill);
  int w = std::min(width_, next.width_);
  int h = std::min(height_, next.height_);
  for (int y = 0; y < h; ++y) std::copy_n(Row(y), w, next.Row(y));
  *this = std::move(next);
}

}  // namespace gdi
