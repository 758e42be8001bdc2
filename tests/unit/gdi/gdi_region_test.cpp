/*
 * Exercises regions through the HRGN calls and through gdi::Region directly. RegionBlock lays out
 * an RGNDATA block as a caller would and Make passes it to ExtCreateRegion, so both valid and
 * malformed input take the same path. Results are judged by region type, bounding box and
 * membership of chosen points. The tests that arm the allocation fault point must reset it to 0
 * before any region work that is meant to succeed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "gdi_support.h"
#include "platform/gdi/region.h"
#include "support/fault_arming.h"

namespace {

// An RGNDATA block as a caller builds it: header, then `capacity` rects.
std::vector<char> RegionBlock(const std::vector<RECT>& rects, std::size_t capacity,
                              const std::function<void(RGNDATAHEADER&)>& edit = {}) {
  // The capacity may exceed the number of rectangles, which leaves zeroed spare slots, but it must
  // not be smaller, or the copy below would run past the block.
  std::vector<char> block(sizeof(RGNDATAHEADER) + capacity * sizeof(RECT));
  RGNDATAHEADER header;
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  // An inverted box, as a caller has it before merging any rectangle into it. The region has to
  // work out its own bounds: the ring test expects 0, 0, 60, 50 back despite this value.
  header.rcBound = {0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
  // Runs after the defaults, so a test can override any field. Changing nCount here does not
  // change how many rectangles are copied.
  if (edit) edit(header);
  std::memcpy(block.data(), &header, sizeof header);
  if (!rects.empty()) std::memcpy(block.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
  return block;
}

// The count is the size of the block in bytes, not the number of rectangles; the null transform
// leaves coordinates as they are.
HRGN Make(const std::vector<char>& block, DWORD count) {
  return ExtCreateRegion(nullptr, count, reinterpret_cast<const RGNDATA*>(block.data()));
}

TEST(GdiRegion, BatchesOfRowRunsJoinIntoOneRegion) {
  // Two batches of one-pixel-high runs, as a mask scan makes them: a 60x50
  // ring with a 20x10 hole.
  std::vector<RECT> first, second;
  // Each batch ends up with 30 rectangles: 20 full rows, plus 5 rows split in two by the hole.
  for (int y = 0; y < 50; ++y) {
    std::vector<RECT>& batch = y < 25 ? first : second;
    if (y >= 20 && y < 30) {
      batch.push_back({0, y, 20, y + 1});
      batch.push_back({40, y, 60, y + 1});
    } else {
      batch.push_back({0, y, 60, y + 1});
    }
  }
  // Both blocks have 100 slots and the full byte size is passed, so the 70 unused slots must be
  // ignored in favour of nCount.
  auto a = RegionBlock(first, 100), b = RegionBlock(second, 100);
  HRGN joined = Make(a, static_cast<DWORD>(a.size()));
  HRGN more = Make(b, static_cast<DWORD>(b.size()));
  ASSERT_TRUE(joined && more);
  // The destination is also the first source, so the result must not overwrite the input while it
  // is still being read.
  EXPECT_EQ(CombineRgn(joined, joined, more, RGN_OR), COMPLEXREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(joined, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 60, 50}));
  // Right and bottom edges are exclusive: 59, 49 is the last pixel inside, and 19, 25 the last one
  // before the hole.
  EXPECT_TRUE(PtInRegion(joined, 59, 49));
  EXPECT_FALSE(PtInRegion(joined, 30, 25));
  EXPECT_TRUE(PtInRegion(joined, 19, 25));

  // Builds the same ring by subtraction. Equality must depend on the area covered, not on how the
  // region was put together.
  HRGN expected = CreateRectRgn(0, 0, 60, 50);
  HRGN hole = CreateRectRgn(20, 20, 40, 30);
  CombineRgn(expected, expected, hole, RGN_DIFF);
  EXPECT_TRUE(EqualRgn(joined, expected));

  // Banded rectangles come back: three bands, the middle one in two pieces.
  DWORD size = GetRegionData(joined, 0, nullptr);
  // The bands are rows 0 to 20, 20 to 30 and 30 to 50, so 1 + 2 + 1 = 4 rectangles remain of the
  // 60 runs fed in.
  EXPECT_EQ(size, sizeof(RGNDATAHEADER) + 4 * sizeof(RECT));
  std::vector<char> data(size);
  EXPECT_EQ(GetRegionData(joined, size, reinterpret_cast<RGNDATA*>(data.data())), size);
  RGNDATAHEADER header;
  std::memcpy(&header, data.data(), sizeof header);
  EXPECT_EQ(header.nCount, 4u);
  EXPECT_EQ(header.rcBound, (RECT{0, 0, 60, 50}));
  // One byte too few gives 0 rather than a partial list.
  EXPECT_EQ(GetRegionData(joined, size - 1, reinterpret_cast<RGNDATA*>(data.data())), 0u);
  for (HRGN r : {joined, more, expected, hole}) DeleteObject(r);
}

TEST(GdiRegion, EmptyListGivesAnEmptyRegionNotNull) {
  auto block = RegionBlock({}, 100);
  HRGN empty = Make(block, static_cast<DWORD>(block.size()));
  ASSERT_NE(empty, nullptr);
  // Filled with ones, so the zeros expected below must have been written by GetRgnBox.
  RECT box{1, 1, 1, 1};
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_EQ(box, (RECT{0, 0, 0, 0}));
  HRGN other = CreateRectRgn(0, 0, 3, 3);
  EXPECT_EQ(CombineRgn(other, other, empty, RGN_OR), SIMPLEREGION);  // adds nothing
  DeleteObject(empty);
  DeleteObject(other);
}

TEST(GdiRegion, BadDataGivesNull) {
  std::vector<RECT> rects = {{0, 0, 1, 1}, {2, 2, 3, 3}};
  auto good = RegionBlock(rects, 2);
  auto withHeader = [&](const std::function<void(RGNDATAHEADER&)>& change) { return RegionBlock(rects, 2, change); };
  // Each case spoils one thing about a good block. The huge count is chosen for its arithmetic:
  // 0x10000000 rectangles of 16 bytes make 2^32, which wraps to 0 in 32 bits, so the size check
  // has to hold without wrapping.
  struct Case {
    const char* name;
    std::vector<char> block;
    DWORD count;
  } cases[] = {
      {"count too small for the rectangles", good, static_cast<DWORD>(good.size() - 1)},
      {"count smaller than the header", good, 16},
      {"wrong header size", withHeader([](RGNDATAHEADER& h) { h.dwSize = 28; }), static_cast<DWORD>(good.size())},
      {"not rectangles", withHeader([](RGNDATAHEADER& h) { h.iType = 2; }), static_cast<DWORD>(good.size())},
      {"huge rectangle count", withHeader([](RGNDATAHEADER& h) { h.nCount = 0x10000000; }),
       static_cast<DWORD>(good.size())},
  };
  for (const Case& c : cases) EXPECT_EQ(Make(c.block, c.count), nullptr) << c.name;
  EXPECT_EQ(ExtCreateRegion(nullptr, 100, nullptr), nullptr);
  // The unmodified block is accepted, which shows that the refusals above come from the changes
  // and not from the block itself.
  HRGN ok = Make(good, static_cast<DWORD>(good.size()));
  EXPECT_NE(ok, nullptr);
  DeleteObject(ok);
}

TEST(GdiRegion, CombineModesAndTheirResultTypes) {
  HRGN a = CreateRectRgn(0, 0, 4, 4);
  HRGN b = CreateRectRgn(2, 2, 6, 6);
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  // The squares overlap from 2, 2 to 4, 4. For each mode, one point must be in the result and one
  // outside it: for RGN_OR, 5, 0 lies within the bounding box but in neither square. RGN_COPY
  // takes the first source alone, so 5, 5 is out.
  struct Case {
    int mode;
    int type;
    POINT in, out;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {3, 3}, {1, 1}},
      {RGN_OR, COMPLEXREGION, {5, 5}, {5, 0}},
      {RGN_XOR, COMPLEXREGION, {1, 1}, {3, 3}},
      {RGN_DIFF, COMPLEXREGION, {1, 3}, {3, 3}},
      {RGN_COPY, SIMPLEREGION, {3, 3}, {5, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type) << c.mode;
    EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y)) << c.mode;
  }
  EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), ERROR_REGION);
  // Moves the first square to x 10 to 14, so this has to come after the table, which uses it in
  // its original place.
  EXPECT_EQ(OffsetRgn(a, 10, 0), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(a, 10, 0));
  EXPECT_FALSE(PtInRegion(a, 0, 0));
  RECT r{1, 2, 3, 4};
  HRGN indirect = CreateRectRgnIndirect(&r);
  RECT box;
  GetRgnBox(indirect, &box);
  EXPECT_EQ(box, r);
  for (HRGN h : {a, b, out, indirect}) DeleteObject(h);
}

// The region engine's allocations can fail: the call reports it (ERROR, or
// no handle) instead of handing on an empty region as if it were the result.
TEST(GdiRegion, AFailedAllocationIsAnErrorNotAnEmptyRegion) {
  HRGN a = CreateRectRgn(0, 0, 4, 4);
  HRGN b = CreateRectRgn(2, 2, 6, 6);
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
    // Failing the second allocation as well as the first means a mode must also notice a failure
    // partway through its work.
    for (int nth : {1, 2}) {
      fault::FailNthCall(fault::Point::RegionAllocation, nth);
      EXPECT_EQ(CombineRgn(out, a, b, mode), ERROR_REGION) << mode << " " << nth;
      // Disarmed before the box is read, so the error reported there is the state kept in the
      // region, not a new failure.
      fault::FailNthCall(fault::Point::RegionAllocation, 0);
      RECT box;
      EXPECT_EQ(GetRgnBox(out, &box), ERROR_REGION) << "until the region is set anew";
    }
  }
  EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION) << "the next call succeeds";
  std::vector<char> block = RegionBlock({{0, 0, 2, 2}, {4, 4, 6, 6}}, 2);
  fault::FailNthCall(fault::Point::RegionAllocation, 1);
  EXPECT_EQ(Make(block, static_cast<DWORD>(block.size())), nullptr);
  fault::FailNthCall(fault::Point::RegionAllocation, 0);
  for (HRGN h : {a, b, out}) DeleteObject(h);
}

// A move hands the rectangles over without copying them (a copy allocates).
TEST(GdiRegion, AMoveTakesTheRectanglesAndLeavesTheOtherEmpty) {
  const RECT rects[] = {{0, 0, 2, 2}, {4, 4, 6, 6}};
  gdi::Region from = gdi::Region::FromRects(rects, 2);
  // With the next allocation set to fail, a hidden copy in either move would leave the result
  // failed or without its two rectangles.
  fault::FailNthCall(fault::Point::RegionAllocation, 1);
  gdi::Region to(std::move(from));
  gdi::Region assigned;
  assigned = std::move(to);
  fault::FailNthCall(fault::Point::RegionAllocation, 0);
  EXPECT_FALSE(assigned.Failed());
  EXPECT_EQ(assigned.RectCount(), 2u);
  // Reading moved-from objects is deliberate: being empty after a move is part of what the class
  // promises.
  EXPECT_TRUE(from.IsEmpty());
  EXPECT_TRUE(to.IsEmpty());
  gdi::Region copy(assigned);
  EXPECT_TRUE(copy == assigned);
}

TEST(GdiRegion, SelectObjectOfARegionSetsTheClip) {
  gditest::Canvas canvas(4, 4, RGB(0, 0, 0));
  HRGN region = CreateRectRgn(1, 1, 2, 2);
  // For a region, SelectObject returns the region type instead of the previous object, hence the
  // cast to an integer.
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(SelectObject(canvas.dc(), region)), SIMPLEREGION);
  PatBlt(canvas.dc(), 0, 0, 4, 4, WHITENESS);
  // Removes the clip before reading back, because GetPixel gives no colour for a point outside the
  // clip region.
  SelectClipRgn(canvas.dc(), nullptr);
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
  DeleteObject(region);
}

}  // namespace
