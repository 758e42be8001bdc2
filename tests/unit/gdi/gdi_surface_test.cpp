// Pixel buffers: zero when made, whatever their size and however they are
// allocated, and a frame handed out stays intact after the buffer moves on.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/surface.h"

namespace {

bool AllEqual(const gdi::Surface& s, std::uint32_t value) {
  for (int y = 0; y < s.height(); ++y)
    if (!std::all_of(s.Row(y), s.Row(y) + s.width(), [&](std::uint32_t p) { return p == value; })) return false;
  return true;
}

TEST(GdiSurface, NewPixelsAreZeroAtEverySize) {
  // Small blocks, the edge of a 2 MiB block, and a window larger than the screen.
  const struct { int width, height; } sizes[] = {{1, 1}, {37, 5}, {512, 1024}, {512, 1025}, {2146, 1698}};
  for (auto size : sizes) {
    // Dirty the allocator first, so a reused block would show.
    { gdi::Surface dirty(size.width, size.height); dirty.Fill(0xDEADBEEF); }
    gdi::Surface s(size.width, size.height);
    EXPECT_TRUE(AllEqual(s, 0)) << size.width << "x" << size.height;
  }
}

TEST(GdiSurface, ResizeKeepsWhatFitsAndFillsTheRest) {
  gdi::Surface s(600, 1000);
  s.Fill(0x112233);
  s.Resize(1200, 900, 0x00FF00);
  EXPECT_EQ(s.Pixel(599, 899), 0x112233u);
  EXPECT_EQ(s.Pixel(600, 0), 0x00FF00u);
  s.Resize(1300, 950);
  EXPECT_EQ(s.Pixel(1250, 940), 0u);
  EXPECT_EQ(s.Pixel(0, 0), 0x112233u);
}

// However a pixel was written, a resize keeps it (a surface never written
// to is resized without copying its zeros).
TEST(GdiSurface, ResizeKeepsAPixelHoweverItWasWritten) {
  const struct {
    const char* how;
    void (*write)(gdi::Surface&);
  } writers[] = {
      {"SetPixel", [](gdi::Surface& s) { s.SetPixel(3, 2, 0xABCDEF); }},
      {"a row", [](gdi::Surface& s) { s.Row(2)[3] = 0xABCDEF; }},
      {"the block", [](gdi::Surface& s) { s.Memory()[2 * s.width() + 3] = 0xABCDEF; }},
  };
  for (const auto& w : writers) {
    gdi::Surface s(1612, 1012);  // large enough for pages of its own
    w.write(s);
    s.Resize(1223, 869);
    EXPECT_EQ(s.Pixel(3, 2), 0xABCDEFu) << w.how;
    EXPECT_EQ(s.Pixel(4, 2), 0u) << w.how;
  }
  gdi::Surface blank(1612, 1012);
  blank.Resize(1223, 869);
  EXPECT_TRUE(AllEqual(blank, 0));
}

TEST(GdiSurface, SharedFrameOutlivesTheBufferItCameFrom) {
  gdi::Surface s(800, 800);
  s.Fill(0xABCDEF);
  std::shared_ptr<const std::uint32_t[]> frame = s.SharedMemory();
  s.Resize(900, 900);
  s.Fill(0x123456);
  EXPECT_NE(frame.get(), s.Memory());
  EXPECT_EQ(frame[0], 0xABCDEFu);
  EXPECT_EQ(frame[800 * 800 - 1], 0xABCDEFu);
}

}  // namespace
