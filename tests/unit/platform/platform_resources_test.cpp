// The resources built into the program: each loads through the layer with
// its size, depth and hot spot, and the mask and strip hold their facts.
#include <gtest/gtest.h>

#include "platform/gdi/image_files.h"
#include "platform/gdi/surface_dc.h"
#include "platform/resources/bitmaps_ahead.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"
#include "support/fault_arming.h"

namespace {

struct Expected {
  resources::Kind kind;
  UINT id;
  int width;
  int height;
  int bitsPerPixel;
  int images = 1;  // the first one's size is given
};

const Expected kResources[] = {
    {resources::Kind::Bitmap, 129, 1223, 869, 8},  {resources::Kind::Bitmap, 184, 1223, 869, 1},
    {resources::Kind::Bitmap, 164, 5, 27, 24},     {resources::Kind::Icon, 128, 16, 16, 32, 8},
    {resources::Kind::Icon, 138, 44, 41, 32},      {resources::Kind::Icon, 139, 31, 29, 32},
    {resources::Kind::Icon, 179, 178, 27, 24},     {resources::Kind::Cursor, 151, 32, 32, 1},
};

}  // namespace

TEST(Resources, EachLoadsWithItsSizeAndDepth) {
  for (const Expected& e : kResources) {
    SCOPED_TRACE(e.id);
    auto file = resources::FileOf(e.kind, e.id);
    ASSERT_FALSE(file.empty());
    gdi::ImageFileInfo info;
    ASSERT_TRUE(gdi::ReadImageFileInfo(file, &info));
    EXPECT_EQ(info.width, e.width);
    EXPECT_EQ(info.height, e.height);
    EXPECT_EQ(info.bitsPerPixel, e.bitsPerPixel);
    EXPECT_EQ(info.imageCount, e.images);
  }
  for (UINT id : {165u, 166u, 175u, 176u, 180u, 181u, 182u, 183u, 185u, 186u,  // 28 x 22
                  167u, 168u, 169u, 170u, 171u, 172u, 173u, 174u, 177u, 178u}) {  // 38 x 18
    SCOPED_TRACE(id);
    gdi::ImageFileInfo info;
    ASSERT_TRUE(gdi::ReadImageFileInfo(resources::FileOf(resources::Kind::Icon, id), &info));
    bool small = id <= 166 || (id >= 175 && id != 177 && id != 178);
    EXPECT_EQ(info.width, small ? 28 : 38);
    EXPECT_EQ(info.height, small ? 22 : 18);
  }
}

TEST(Resources, TheCursorsHotSpotIsTheFingertip) {
  HCURSOR cursor = static_cast<HCURSOR>(
      LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(151), IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 6u);
  EXPECT_EQ(info.yHotspot, 0u);
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DestroyCursor(cursor);
}

TEST(Resources, TheMaskLinesUpWithTheArtworkAndHas2838RunsBelowAnEmptyTopRow) {
  HBITMAP mask = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(184));
  HBITMAP art = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(129));
  const gdi::Surface* m = gdi::BitmapPixels(mask);
  const gdi::Surface* a = gdi::BitmapPixels(art);
  ASSERT_TRUE(m && a);
  int runs = 0, firstRow = -1, whiteOverCutAway = 0, artOutside = 0;
  for (int y = 0; y < m->height(); ++y) {
    bool inside = false;
    for (int x = 0; x < m->width(); ++x) {
      bool white = (m->Pixel(x, y) & 0xFFFFFF) != 0;
      if (white && !inside) ++runs;
      inside = white;
      if (white && firstRow < 0) firstRow = y;
      bool black = (a->Pixel(x, y) & 0xFFFFFF) == 0;
      if (white && black) ++whiteOverCutAway;
      if (!white && !black) ++artOutside;
    }
  }
  EXPECT_EQ(runs, 2838);
  EXPECT_EQ(firstRow, 1);
  EXPECT_EQ(whiteOverCutAway, 0);
  EXPECT_EQ(artOutside, 0) << "the cut-away parts are not painted";
  DeleteObject(mask);
  DeleteObject(art);
}

// The launcher's artwork and mask, decoded on a thread from the start, are
// the bitmaps a load gives, once each; the small ones are not decoded ahead.
TEST(Resources, LargeBitmapsDecodedAheadAreWhatALoadGivesOnce) {
  resources::DecodeLargeBitmapsAhead();
  struct Large {
    UINT id;
    int bitsPerPixel;  // the artwork takes the screen's depth; the mask is monochrome
  };
  for (const auto [id, bitsPerPixel] : {Large{129, 32}, Large{184, 1}}) {
    SCOPED_TRACE(id);
    HBITMAP ahead = resources::TakeBitmapDecodedAhead(id);
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(resources::TakeBitmapDecodedAhead(id), nullptr) << "taken once";
    HBITMAP loaded = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    ASSERT_NE(loaded, nullptr);
    BITMAP a{}, l{};
    ASSERT_TRUE(GetObjectA(ahead, sizeof a, &a) && GetObjectA(loaded, sizeof l, &l));
    EXPECT_EQ(a.bmBitsPixel, bitsPerPixel);
    EXPECT_EQ(l.bmBitsPixel, bitsPerPixel);
    const gdi::Surface* aheadPixels = gdi::BitmapPixels(ahead);
    const gdi::Surface* loadedPixels = gdi::BitmapPixels(loaded);
    ASSERT_TRUE(aheadPixels && loadedPixels);
    ASSERT_EQ(aheadPixels->width(), loadedPixels->width());
    ASSERT_EQ(aheadPixels->height(), loadedPixels->height());
    int differing = 0;
    for (int y = 0; y < loadedPixels->height(); ++y)
      for (int x = 0; x < loadedPixels->width(); ++x) differing += aheadPixels->Pixel(x, y) != loadedPixels->Pixel(x, y);
    EXPECT_EQ(differing, 0);
    DeleteObject(ahead);
    DeleteObject(loaded);
  }
  EXPECT_EQ(resources::TakeBitmapDecodedAhead(164), nullptr) << "a small bitmap decodes where it is asked for";
}

TEST(Resources, TheTitleStripRowsAreExact) {
  HBITMAP strip = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(164));
  const gdi::Surface* s = gdi::BitmapPixels(strip);
  ASSERT_NE(s, nullptr);
  auto rgb = [](int r, int g, int b) { return static_cast<std::uint32_t>((r << 16) | (g << 8) | b); };
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(s->Pixel(x, 0) & 0xFFFFFF, rgb(51, 3, 0));
    EXPECT_EQ(s->Pixel(x, 1) & 0xFFFFFF, rgb(138, 23, 37));
    EXPECT_EQ(s->Pixel(x, 2) & 0xFFFFFF, rgb(99, 15, 26));
    EXPECT_EQ(s->Pixel(x, 26) & 0xFFFFFF, rgb(52, 4, 3));
    for (int y = 3; y < 26; ++y) {
      std::uint32_t above = s->Pixel(x, y - 1) & 0xFFFFFF, here = s->Pixel(x, y) & 0xFFFFFF;
      EXPECT_LE((here >> 16) & 0xFF, (above >> 16) & 0xFF) << "the gradient darkens downwards, row " << y;
    }
  }
  DeleteObject(strip);
}

TEST(Resources, LoadingWhenPixelMemoryRunsOutGivesNull) {
  struct Load {
    const char* what;
    HANDLE (*load)();
  } loads[] = {
      {"LoadBitmapA", [] { return static_cast<HANDLE>(LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(129))); }},
      {"LoadImageA, an icon", [] { return LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(138), IMAGE_ICON, 20, 20, 0); }},
      {"LoadImageA, a cursor", [] { return LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(151), IMAGE_CURSOR, 0, 0, 0); }},
  };
  for (const Load& l : loads) {
    SCOPED_TRACE(l.what);
    const std::size_t objects = gdi::LiveGdiObjects(), icons = gdi::LiveIcons();
    fault::FailNthCall(fault::Point::PixelAllocation, 1);
    EXPECT_EQ(l.load(), nullptr);
    fault::FailNthCall(fault::Point::PixelAllocation, 0);
    EXPECT_EQ(gdi::LiveGdiObjects(), objects);
    EXPECT_EQ(gdi::LiveIcons(), icons);
    HANDLE loaded = l.load();
    EXPECT_NE(loaded, nullptr);
    if (GetObjectType(loaded) == OBJ_BITMAP) DeleteObject(loaded);
    else DestroyIcon(static_cast<HICON>(loaded));
  }
  // The system's arrow is drawn on first use (and kept): no exception either.
  fault::FailNthCall(fault::Point::PixelAllocation, 1);
  EXPECT_NO_THROW(LoadCursorA(nullptr, IDC_ARROW));
  fault::FailNthCall(fault::Point::PixelAllocation, 0);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
}

// A desktop that draws icons at its own size (a panel's) gets icon 128's
// image of that size, or the next larger one shrunk, whatever size the
// program loaded it at; an icon made by the program has only its pixels.
TEST(Resources, ADesktopGetsTheApplicationIconDrawnForItsSize) {
  auto load = [](int size) {
    return static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(128), IMAGE_ICON, size, size, 0));
  };
  HICON small = load(16);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(gdi::IconFileSizes(small), (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
  for (int size : {24, 48, 22}) {
    SCOPED_TRACE(size);
    gdi::IconImage drawn, loaded;
    ASSERT_TRUE(gdi::RenderIconAtSize(small, size, &drawn));
    ASSERT_EQ(drawn.pixels.width(), size);
    ASSERT_EQ(drawn.pixels.height(), size);
    HICON exact = load(size == 22 ? 24 : size);
    ASSERT_TRUE(gdi::RenderIcon(exact, &loaded));
    if (size != 22) {
      int differing = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) differing += drawn.pixels.Pixel(x, y) != loaded.pixels.Pixel(x, y);
      EXPECT_EQ(differing, 0) << "the file's own image of that size";
    }
    EXPECT_EQ(drawn.pixels.Pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(drawn.pixels.Pixel(size / 2, size / 2) >> 24, 255u);
    DestroyIcon(exact);
  }
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(small, &info));
  HICON made = CreateIconIndirect(&info);
  EXPECT_TRUE(gdi::IconFileSizes(made).empty());
  gdi::IconImage scaled;
  ASSERT_TRUE(gdi::RenderIconAtSize(made, 32, &scaled));
  EXPECT_EQ(scaled.pixels.width(), 32);
  DestroyIcon(made);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(small);
}
