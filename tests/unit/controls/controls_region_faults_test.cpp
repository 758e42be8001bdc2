// A region from a mask whose memory runs out: our layer's fault points.
#include "controls_region_support.h"
#include "platform/kernel/kernel.h"
#include "support/fault_arming.h"

namespace controlstest {
namespace {

class RegionFaultTest : public RegionTest {
 protected:
  ~RegionFaultTest() override { fault::FailNthCall(fault::Point::GlobalAllocation, 0); }
};

// The first allocation, the first growth and the last growth before a batch:
// null, with every object and block released.
TEST_F(RegionFaultTest, FailedAllocationGivesNullAndReleasesEverything) {
  HBITMAP mask = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(184));
  ASSERT_NE(mask, nullptr);
  bitmaps_.push_back(mask);
  for (int nth : {1, 2, 20}) {
    const desk::Count objects = desk::LiveGdiObjects();
    const std::size_t blocks = kernel::LiveGlobalBlocks();
    batches_.clear();
    fault::FailNthCall(fault::Point::GlobalAllocation, nth);
    EXPECT_EQ(RegionFromMaskBitmap(mask), nullptr) << nth;
    EXPECT_TRUE(batches_.empty()) << nth;
    EXPECT_EQ(desk::LiveGdiObjects(), objects) << nth;
    EXPECT_EQ(kernel::LiveGlobalBlocks(), blocks) << nth;
  }
  fault::FailNthCall(fault::Point::GlobalAllocation, 0);
  EXPECT_NE(Make(mask), nullptr);
}

}  // namespace
}  // namespace controlstest
