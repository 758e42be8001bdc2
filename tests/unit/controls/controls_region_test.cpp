// Mask bitmaps made into window regions, in batches of runs.
#include <gtest/gtest.h>

#include <cstdint>

#include "controls/region_from_mask.h"
#include "platform/framework/afx_temp_maps.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "support/fault_arming.h"

namespace {

class RegionTest : public ::testing::Test {
 protected:
  RegionTest() { region_from_mask::RecordBatches(&batches_); }
  ~RegionTest() override {
    region_from_mask::RecordBatches(nullptr);
    fault::FailNthCall(fault::Point::GlobalAllocation, 0);
    for (HRGN r : made_) DeleteObject(r);
    for (HBITMAP b : bitmaps_) DeleteObject(b);
    AfxUnlockTempMaps();
  }

  // One row of 32-bpp pixels given as COLORREFs.
  HBITMAP Row(const std::vector<COLORREF>& colours) {
    std::vector<std::uint32_t> pixels;
    for (COLORREF c : colours)
      pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    HBITMAP b = CreateBitmap(static_cast<int>(colours.size()), 1, 1, 32, pixels.data());
    bitmaps_.push_back(b);
    return b;
  }

  HRGN Make(HBITMAP mask) {
    CRgn* r = RegionFromMaskBitmap(mask);
    HRGN h = r ? static_cast<HRGN>(*r) : nullptr;
    if (h) made_.push_back(h);
    return h;
  }

  std::vector<DWORD> batches_;
  std::vector<HRGN> made_;
  std::vector<HBITMAP> bitmaps_;
};

TEST_F(RegionTest, LauncherMaskGivesTwoBatches) {
  HBITMAP mask = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(184));
  ASSERT_NE(mask, nullptr);
  bitmaps_.push_back(mask);
  HRGN region = Make(mask);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(batches_, (std::vector<DWORD>{2000, 838}));
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
  // The artwork's first window row is 1 and its last 866 (row 1 holds x 99 and 100).
  EXPECT_EQ(box.top, 1);
  EXPECT_EQ(box.bottom, 867);
  EXPECT_TRUE(PtInRegion(region, 99, 1));
  EXPECT_TRUE(PtInRegion(region, 100, 1));
  EXPECT_FALSE(PtInRegion(region, 98, 1));
  EXPECT_FALSE(PtInRegion(region, 101, 1));
  EXPECT_FALSE(PtInRegion(region, 99, 0));
  BITMAP bm;
  GetObjectA(mask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1) << "the mask is only read";
}

TEST_F(RegionTest, ToleranceAroundBlack) {
  HRGN region = Make(Row({RGB(16, 16, 16), RGB(17, 16, 16), RGB(16, 17, 16), RGB(16, 16, 17), RGB(0, 0, 0)}));
  ASSERT_NE(region, nullptr);
  const bool inside[] = {false, true, true, true, false};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(PtInRegion(region, x, 0) != FALSE, inside[x]) << x;
}

TEST_F(RegionTest, TransparentColourAndToleranceAreCappedAt255) {
  HBITMAP row = Row({RGB(250, 0, 0), RGB(255, 10, 0), RGB(239, 0, 0)});
  CRgn* r = RegionFromMaskBitmap(row, RGB(240, 0, 0), RGB(100, 10, 0));
  ASSERT_NE(r, nullptr);
  HRGN region = *r;
  made_.push_back(region);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, 1, 0));
  EXPECT_TRUE(PtInRegion(region, 2, 0));
}

TEST_F(RegionTest, RunReachingTheRightEdgeEndsAtTheWidth) {
  HRGN region = Make(Row({0, RGB(255, 255, 255), RGB(255, 255, 255), 0, RGB(9, 200, 9), RGB(255, 255, 255)}));
  ASSERT_NE(region, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{1, 0, 6, 1}));
  EXPECT_FALSE(PtInRegion(region, 3, 0));
  EXPECT_EQ(batches_, (std::vector<DWORD>{2}));
}

TEST_F(RegionTest, AllTransparentGivesAnEmptyRegion) {
  HRGN region = Make(Row({0, RGB(3, 3, 3), 0}));
  ASSERT_NE(region, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
  EXPECT_EQ(batches_, (std::vector<DWORD>{0}));
}

TEST_F(RegionTest, ExactlyTwoThousandRunsThenAnEmptyBatch) {
  std::vector<COLORREF> row;
  for (int i = 0; i < 2000; ++i) {
    row.push_back(RGB(255, 255, 255));
    row.push_back(0);
  }
  HRGN region = Make(Row(row));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(batches_, (std::vector<DWORD>{2000, 0}));
  EXPECT_EQ(GetRegionData(region, 0, nullptr), sizeof(RGNDATAHEADER) + 2000 * sizeof(RECT));
  EXPECT_TRUE(PtInRegion(region, 3998, 0));
  EXPECT_FALSE(PtInRegion(region, 3999, 0));
}

TEST_F(RegionTest, NullMaskGivesNull) {
  EXPECT_EQ(RegionFromMaskBitmap(nullptr), nullptr);
  EXPECT_TRUE(batches_.empty());
}

TEST_F(RegionTest, AHandleThatIsNoBitmapGivesNull) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  for (HGDIOBJ notABitmap : {static_cast<HGDIOBJ>(brush), reinterpret_cast<HGDIOBJ>(std::uintptr_t{0x7EADBEE0})}) {
    const std::size_t objects = gdi::LiveGdiObjects();
    EXPECT_EQ(Make(static_cast<HBITMAP>(notABitmap)), nullptr);
    EXPECT_TRUE(batches_.empty());
    EXPECT_EQ(gdi::LiveGdiObjects(), objects);
  }
  DeleteObject(brush);
}

// The first allocation, the first growth and the last growth before a batch:
// null, with every object and block released.
TEST_F(RegionTest, FailedAllocationGivesNullAndReleasesEverything) {
  HBITMAP mask = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(184));
  ASSERT_NE(mask, nullptr);
  bitmaps_.push_back(mask);
  for (int nth : {1, 2, 20}) {
    const std::size_t objects = gdi::LiveGdiObjects();
    const std::size_t blocks = kernel::LiveGlobalBlocks();
    batches_.clear();
    fault::FailNthCall(fault::Point::GlobalAllocation, nth);
    EXPECT_EQ(RegionFromMaskBitmap(mask), nullptr) << nth;
    EXPECT_TRUE(batches_.empty()) << nth;
    EXPECT_EQ(gdi::LiveGdiObjects(), objects) << nth;
    EXPECT_EQ(kernel::LiveGlobalBlocks(), blocks) << nth;
  }
  fault::FailNthCall(fault::Point::GlobalAllocation, 0);
  EXPECT_NE(Make(mask), nullptr);
}

}  // namespace
