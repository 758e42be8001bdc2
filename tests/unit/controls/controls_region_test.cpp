// Mask bitmaps made into window regions, in batches of runs.
#include "controls_region_support.h"

namespace controlstest {
namespace {

// The fixture's recorder fills batches_ while the conversion runs, so the vector shows how the
// 2838 runs of this mask are split: a full batch of 2000, then the 838 left over.
TEST_F(RegionTest, LauncherMaskGivesTwoBatches) {
  HBITMAP mask = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(184));
  ASSERT_NE(mask, nullptr);
  // Handed to the fixture at once, so its destructor deletes the mask even when an ASSERT below
  // leaves the test early.
  bitmaps_.push_back(mask);
  HRGN region = Make(mask);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(batches_, (std::vector<DWORD>{2000, 838}));
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
  // The artwork's first window row is 1 and its last 866 (row 1 holds x 99 and 100).
  EXPECT_EQ(box.top, 1);
  // The bottom of a region's box is exclusive, so last row 866 gives 867.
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

// Make passes no colours, so the defaults apply. A pixel is left out only while all three channels
// are at most 16; a single channel at 17 puts it in the region.
TEST_F(RegionTest, ToleranceAroundBlack) {
  HRGN region = Make(Row({RGB(16, 16, 16), RGB(17, 16, 16), RGB(16, 17, 16), RGB(16, 16, 17), RGB(0, 0, 0)}));
  ASSERT_NE(region, nullptr);
  const bool inside[] = {false, true, true, true, false};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(PtInRegion(region, x, 0) != FALSE, inside[x]) << x;
}

// Red 240 plus tolerance 100 would be 340, which wraps to 84 in a byte; capped at 255 it leaves
// out 250 and 255. The tolerance reaches upwards only, so 239 is inside the region.
TEST_F(RegionTest, TransparentColourAndToleranceAreCappedAt255) {
  HBITMAP row = Row({RGB(250, 0, 0), RGB(255, 10, 0), RGB(239, 0, 0)});
  CRgn* r = RegionFromMaskBitmap(row, RGB(240, 0, 0), RGB(100, 10, 0));
  ASSERT_NE(r, nullptr);
  HRGN region = *r;
  // Make, which records handles for deletion, is bypassed here because it takes no colours.
  made_.push_back(region);
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, 1, 0));
  EXPECT_TRUE(PtInRegion(region, 2, 0));
}

// The runs are x 1 to 2 and x 4 to 5. No transparent pixel follows the second, so the row's end
// has to close it, at 6.
TEST_F(RegionTest, RunReachingTheRightEdgeEndsAtTheWidth) {
  HRGN region = Make(Row({0, RGB(255, 255, 255), RGB(255, 255, 255), 0, RGB(9, 200, 9), RGB(255, 255, 255)}));
  ASSERT_NE(region, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{1, 0, 6, 1}));
  EXPECT_FALSE(PtInRegion(region, 3, 0));
  EXPECT_EQ(batches_, (std::vector<DWORD>{2}));
}

// Nothing to cover is not a failure: the result is an empty region rather than null, and one batch
// of 0 runs is still handed on.
TEST_F(RegionTest, AllTransparentGivesAnEmptyRegion) {
  HRGN region = Make(Row({0, RGB(3, 3, 3), 0}));
  ASSERT_NE(region, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
  EXPECT_EQ(batches_, (std::vector<DWORD>{0}));
}

// Single white pixels at even x give 2000 runs, the last at 3998. The full batch goes out by
// itself, and the closing batch follows though it is empty.
TEST_F(RegionTest, ExactlyTwoThousandRunsThenAnEmptyBatch) {
  std::vector<COLORREF> row;
  for (int i = 0; i < 2000; ++i) {
    row.push_back(RGB(255, 255, 255));
    row.push_back(0);
  }
  HRGN region = Make(Row(row));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(batches_, (std::vector<DWORD>{2000, 0}));
  // With no buffer the call returns the size needed. The gaps keep the runs from merging, so there
  // is one RECT for each.
  EXPECT_EQ(GetRegionData(region, 0, nullptr), sizeof(RGNDATAHEADER) + 2000 * sizeof(RECT));
  EXPECT_TRUE(PtInRegion(region, 3998, 0));
  EXPECT_FALSE(PtInRegion(region, 3999, 0));
}

TEST_F(RegionTest, NullMaskGivesNull) {
  EXPECT_EQ(RegionFromMaskBitmap(nullptr), nullptr);
  EXPECT_TRUE(batches_.empty());
}

// Tries a live object of the wrong type and a number used as a handle. The equal object counts
// show that the refusal leaves nothing behind.
TEST_F(RegionTest, AHandleThatIsNoBitmapGivesNull) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  for (HGDIOBJ notABitmap : {static_cast<HGDIOBJ>(brush), reinterpret_cast<HGDIOBJ>(std::uintptr_t{0x7EADBEE0})}) {
    const desk::Count objects = desk::LiveGdiObjects();
    EXPECT_EQ(Make(static_cast<HBITMAP>(notABitmap)), nullptr);
    EXPECT_TRUE(batches_.empty());
    EXPECT_EQ(desk::LiveGdiObjects(), objects);
  }
  DeleteObject(brush);
}

}  // namespace
}  // namespace controlstest
