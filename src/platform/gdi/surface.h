// A 32-bpp pixel buffer: one per top-level window, one per bitmap.
// A pixel is 0xAARRGGBB in memory order B, G, R, A, as in a 32-bpp DIB.
// New pixels are zero. The block is shared so that a host can keep showing
// the frame it was given while the layer replaces the buffer. Pixel memory
// that cannot be had throws std::bad_alloc; the calls that make surfaces
// catch it and fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace gdi {

class Surface {
 public:
  enum class RowOrder { TopDown, BottomUp };

  Surface() = default;
  Surface(int width, int height, RowOrder order = RowOrder::TopDown);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  Surface(Surface&&) noexcept = default;
  Surface& operator=(Surface&&) noexcept = default;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  std::uint32_t* Row(int y) {
    untouched_ = false;
    return memory_.get() + RowOffset(y);
  }
  const std::uint32_t* Row(int y) const { return memory_.get() + RowOffset(y); }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  void SetPixel(int x, int y, std::uint32_t value) { Row(y)[x] = value; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // The whole block as it lies in memory (bottom row first for BottomUp).
  std::uint32_t* Memory() {
    untouched_ = false;
    return memory_.get();
  }
  const std::uint32_t* Memory() const { return memory_.get(); }
  std::size_t StrideBytes() const { return static_cast<std::size_t>(width_) * 4; }
  std::shared_ptr<const std::uint32_t[]> SharedMemory() const { return memory_; }

  void Fill(std::uint32_t value);
  // New size; the pixels that fit stay, the rest start as `fill`.
  void Resize(int width, int height, std::uint32_t fill = 0);

 private:
  std::ptrdiff_t RowOffset(int y) const {
    int row = order_ == RowOrder::TopDown ? y : height_ - 1 - y;
    return static_cast<std::ptrdiff_t>(row) * width_;
  }

  int width_ = 0;
  int height_ = 0;
  RowOrder order_ = RowOrder::TopDown;
  std::shared_ptr<std::uint32_t[]> memory_;
  // No one has had a pointer to write through: all pixels are still zero.
  bool untouched_ = true;
};

}  // namespace gdi
