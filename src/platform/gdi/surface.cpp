#include "platform/gdi/surface.h"

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

#include "platform/base/fault_points.h"

namespace gdi {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

using PixelMemory = std::shared_ptr<std::uint32_t[]>;

// Zeroed pixel memory. A window-sized buffer is pages of its own, in huge
// pages where the system offers them: a first touch of each small page costs
// more than the drawing does, and freed it goes back to the system at once,
// so windows made and destroyed by the thousand leave no holes in the heap.
// Its tail past the last whole huge page stays in small pages when it is
// less than half a huge page: a huge page there is resident whole, 2 MiB for
// a few rows. A longer tail is a huge page too, as its first paint would
// fault in hundreds of small ones (a millisecond of a game window's making).
PixelMemory AllocatePixels(std::size_t count) {
  if (fault::CallFails(fault::Point::PixelAllocation)) throw std::bad_alloc();
  std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(std::uint32_t);
  if (bytes < kHugePage) {
    void* block = std::calloc(bytes, 1);
    if (!block) throw std::bad_alloc();
    return PixelMemory(static_cast<std::uint32_t*>(block), [](std::uint32_t* p) { std::free(p); });
  }
  static const auto kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t pages = (bytes + kPage - 1) / kPage * kPage;
  if (pages % kHugePage >= kHugePage / 2) pages = (pages + kHugePage - 1) / kHugePage * kHugePage;
  // One huge page more than needed, so that an aligned start lies inside.
  std::size_t mapped = pages + kHugePage;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  auto* first = static_cast<char*>(raw);
  auto* start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(first) + kHugePage - 1) & ~(kHugePage - 1));
  if (start > first) munmap(first, static_cast<std::size_t>(start - first));
  std::size_t after = static_cast<std::size_t>(first + mapped - (start + pages));
  if (after > 0) munmap(start + pages, after);
  madvise(start, pages / kHugePage * kHugePage, MADV_HUGEPAGE);  // a hint; small pages still work
  return PixelMemory(reinterpret_cast<std::uint32_t*>(start), [pages](std::uint32_t* p) { munmap(p, pages); });
}

}  // namespace

Surface::Surface(int width, int height, RowOrder order)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), order_(order) {
  std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  memory_ = AllocatePixels(count);
}

void Surface::Fill(std::uint32_t value) {
  std::fill_n(Memory(), static_cast<std::size_t>(width_) * height_, value);
}

void Surface::Resize(int width, int height, std::uint32_t fill) {
  if (width == width_ && height == height_) return;
  Surface next(width, height, order_);
  // Nothing to keep of a surface never drawn into (a window sized before
  // its first paint): its rows would only be read in, zeros, and copied.
  if (untouched_ && fill == 0) {
    *this = std::move(next);
    return;
  }
  if (fill != 0) next.Fill(fill);
  int w = std::min(width_, next.width_);
  int h = std::min(height_, next.height_);
  for (int y = 0; y < h; ++y) std::copy_n(Row(y), w, next.Row(y));
  *this = std::move(next);
}

}  // namespace gdi
