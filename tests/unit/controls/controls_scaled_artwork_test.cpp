// Artwork at whole factors: every pixel of the copy is its source pixel's
// colour, transparency and mask bit, n x n times; regions grow by the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "controls/scaled_artwork.h"
#include "framework/afx_winapp.h"
#include "platform/resources/resources.h"

namespace {

// Pixels of a bitmap as 32-bit values, row after row without padding. At does no range check, so
// callers must keep x and y inside width and height.
struct Rows {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // top row first
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Brings a bitmap of any depth to the same 32-bit layout, so that colour bitmaps and 1-bit masks
// can be compared by the same code. A handle that GetObjectA refuses gives 0 by 0 rows.
Rows Read(HBITMAP bitmap) {
  Rows rows;
  BITMAP bm{};
  if (GetObjectA(bitmap, sizeof bm, &bm) != sizeof bm) return rows;
  rows.width = bm.bmWidth;
  rows.height = bm.bmHeight;
  rows.pixels.resize(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  // A negative height asks for the top row first, as Rows::At expects; a positive one would turn
  // the picture upside down.
  info.bmiHeader.biHeight = -bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, bm.bmHeight, rows.pixels.data(), &info, DIB_RGB_COLORS), bm.bmHeight);
  ReleaseDC(nullptr, screen);
  return rows;
}

// Each pixel of `scaled` is the pixel of `source` it came from.
void ExpectReplicated(const Rows& source, const Rows& scaled, int factor, std::uint32_t significant) {
  // These asserts also guard the loop: with matching sizes, x / factor and y / factor stay inside
  // the source. A failed one leaves only this helper, not the calling test.
  ASSERT_EQ(scaled.width, source.width * factor);
  ASSERT_EQ(scaled.height, source.height * factor);
  // Counts every mismatch but reports only the first four, so a badly wrong picture does not flood
  // the log.
  int wrong = 0;
  for (int y = 0; y < scaled.height; ++y)
    for (int x = 0; x < scaled.width; ++x)
      if ((scaled.At(x, y) & significant) != (source.At(x / factor, y / factor) & significant) && ++wrong < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " at factor " << factor;
  EXPECT_EQ(wrong, 0);
}

// Sizes of 0 without LR_DEFAULTSIZE load the icon at the size stored in the resource, not at the
// system's icon size.
HICON ResourceIcon(UINT id) {
  return static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

// Factor 1 must give a bitmap of its own too, since each copy is deleted while the strip is still
// needed for the next round.
TEST(ScaledArtwork, ABitmapsPixelsComeBackFactorByFactor) {
  HBITMAP strip = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(164));  // the title strip, 24 bpp
  ASSERT_NE(strip, nullptr);
  Rows source = Read(strip);
  for (int factor : {1, 2, 3}) {
    SCOPED_TRACE(factor);
    HBITMAP scaled = ScaledBitmap(strip, factor);
    ASSERT_NE(scaled, nullptr);
    // The top byte is masked off because a 24-bit bitmap has no alpha to compare.
    ExpectReplicated(source, Read(scaled), factor, 0xFFFFFFu);
    DeleteObject(scaled);
  }
  DeleteObject(strip);
}

// An orb with alpha (138) and a title button with an AND mask (165).
TEST(ScaledArtwork, AnIconKeepsItsTransparencyAndMaskAtEachFactor) {
  for (UINT id : {138u, 165u}) {
    SCOPED_TRACE(id);
    HICON icon = ResourceIcon(id);
    ASSERT_NE(icon, nullptr);
    ICONINFO before{};
    // GetIconInfo creates new bitmaps for the caller, so both are deleted here apart from the
    // icon, for the original and for each copy.
    ASSERT_TRUE(GetIconInfo(icon, &before));
    Rows color = Read(before.hbmColor), mask = Read(before.hbmMask);
    for (int factor : {2, 3}) {
      SCOPED_TRACE(factor);
      HICON scaled = ScaledIcon(icon, factor);
      ASSERT_NE(scaled, nullptr);
      ICONINFO after{};
      ASSERT_TRUE(GetIconInfo(scaled, &after));
      EXPECT_TRUE(after.fIcon);
      // The colour bitmap is compared in all 32 bits, as its top byte holds the alpha; for the
      // mask only black or white counts.
      ExpectReplicated(color, Read(after.hbmColor), factor, 0xFFFFFFFFu);
      ExpectReplicated(mask, Read(after.hbmMask), factor, 0xFFFFFFu);
      DeleteObject(after.hbmColor);
      DeleteObject(after.hbmMask);
      DestroyIcon(scaled);
    }
    DeleteObject(before.hbmColor);
    DeleteObject(before.hbmMask);
    DestroyIcon(icon);
  }
}

// The shape is 3 by 2 with the pixel at (2, 1) cut out. At factor 3 that notch becomes x 6 to 8, y
// 3 to 5, while the outer box becomes 3, 0, 12, 6.
TEST(ScaledArtwork, ARegionGrowsByTheFactorRectangleByRectangle) {
  HRGN region = CreateRectRgn(1, 0, 4, 2);
  HRGN notch = CreateRectRgn(2, 1, 3, 2);
  CombineRgn(region, region, notch, RGN_DIFF);
  HRGN scaled = ScaledRegion(region, 3);
  ASSERT_NE(scaled, nullptr);
  RECT box{};
  EXPECT_EQ(GetRgnBox(scaled, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 12);
  EXPECT_EQ(box.bottom, 6);
  // Runs one pixel past the right and bottom edges to catch a region that grew too far. Point (7,
  // 4), for example, divides back to (2, 1), the notch, and must be outside.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      EXPECT_EQ(PtInRegion(scaled, x, y) != FALSE, x < 12 && y < 6 && PtInRegion(region, x / 3, y / 3) != FALSE)
          << x << "," << y;
  DeleteObject(scaled);
  DeleteObject(notch);
  DeleteObject(region);
}

// A null handle or a factor of 0 yields null. The source region stays the caller's to delete.
TEST(ScaledArtwork, NothingToScaleGivesNothing) {
  EXPECT_EQ(ScaledBitmap(nullptr, 2), nullptr);
  EXPECT_EQ(ScaledIcon(nullptr, 2), nullptr);
  EXPECT_EQ(ScaledRegion(nullptr, 2), nullptr);
  HRGN region = CreateRectRgn(0, 0, 2, 2);
  EXPECT_EQ(ScaledRegion(region, 0), nullptr);
  DeleteObject(region);
}

}  // namespace
