// Mask bitmaps made into window regions: the fixture, which records the
// batches of runs the conversion hands on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "controls/region_from_mask.h"
#include "framework/afx_temp_maps.h"
#include "platform/resources/resources.h"
#include "support/desk.h"

namespace controlstest {

class RegionTest : public ::testing::Test {
 protected:
  RegionTest() { region_from_mask::RecordBatches(&batches_); }
  ~RegionTest() override {
    region_from_mask::RecordBatches(nullptr);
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

}  // namespace controlstest
