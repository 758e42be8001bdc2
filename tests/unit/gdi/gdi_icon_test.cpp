/*
 * Checks icons and cursors made from bitmaps in memory: what is reported about them, who owns the
 * bitmaps, and what drawing leaves on a canvas. Colours and mask bits are turned into two bitmaps,
 * the icon is created from them, and the bitmaps are deleted straight away. The tests then draw
 * the icon and compare single pixels with values worked out by hand. Icons and GDI objects are
 * counted separately, and a test that compares counts takes its starting values first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi_support.h"

namespace {

using gditest::Canvas;

// A top-down 32-bpp DIB section holding `pixels` (0xAARRGGBB).
HBITMAP Dib(int width, int height, const std::vector<std::uint32_t>& pixels) {
  // An empty list leaves the bits as CreateDIBSection made them, which suits a test where just the
  // size matters.
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && !pixels.empty())
    for (std::size_t i = 0; i < pixels.size(); ++i) static_cast<std::uint32_t*>(bits)[i] = pixels[i];
  return bitmap;
}

// A 1-bpp mask from a row-major list of 0/1 (1 = the screen stays).
HBITMAP Mask(int width, int height, const std::vector<int>& ones) {
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mask);
  // The index runs along rows, so in a mask two pixels wide entry 3 is the point (1, 1). Zeros are
  // not written, so the new bitmap is relied on to start black.
  for (int i = 0; i < width * height; ++i)
    if (!ones.empty() && ones[i]) SetPixel(dc, i % width, i / width, RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  return mask;
}

// No hot spot is filled in, because for an icon, unlike a cursor, the system takes the centre.
HICON MakeIcon(int width, int height, const std::vector<std::uint32_t>& color, const std::vector<int>& mask) {
  ICONINFO info;
  info.fIcon = TRUE;
  info.hbmColor = Dib(width, height, color);
  info.hbmMask = Mask(width, height, mask);
  HICON icon = CreateIconIndirect(&info);
  // The icon holds copies: the caller's bitmaps are the caller's.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

TEST(GdiIcon, IconInfoReportsTheCentreAsHotSpotAndGivesNewBitmaps) {
  const std::size_t objects = gdi::LiveGdiObjects(), icons = gdi::LiveIcons();
  HICON icon = MakeIcon(31, 29, {}, {});
  ASSERT_TRUE(icon);
  EXPECT_EQ(gdi::LiveIcons(), icons + 1);
  // The two bitmaps used to build the icon are already deleted, and the icon itself counts under
  // LiveIcons, so this number is back where it began.
  EXPECT_EQ(gdi::LiveGdiObjects(), objects);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  // Half of 31 and of 29, rounded down, gives 15 and 14.
  EXPECT_EQ(info.xHotspot, 15u);
  EXPECT_EQ(info.yHotspot, 14u);
  BITMAP bm;
  GetObject(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 31);
  EXPECT_EQ(bm.bmHeight, 29);
  GetObject(info.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // GetIconInfo hands out two fresh bitmaps that belong to the caller. Without the deletes below,
  // the final count would be two too high.
  EXPECT_EQ(gdi::LiveGdiObjects(), objects + 2);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  HICON copy = CopyIcon(icon);
  // The original goes first to show that the copy does not depend on it. Destroying the same
  // handle again has to report failure.
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  ASSERT_TRUE(GetIconInfo(copy, &info));
  EXPECT_EQ(info.xHotspot, 15u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_TRUE(DestroyCursor(copy));
  EXPECT_EQ(gdi::LiveIcons(), icons);
  EXPECT_EQ(gdi::LiveGdiObjects(), objects);
}

TEST(GdiIcon, AlphaIconBlendsOntoTheDestination) {
  // The middle pixel is blue at alpha 128. Over white, red and green keep 255 * 127 / 255 = 127,
  // and blue is 128 + 127 = 255.
  HICON icon = MakeIcon(3, 1, {0xFFFF0000, 0x800000FF, 0x00FFFFFF}, {0, 0, 0});
  Canvas canvas(3, 1, RGB(255, 255, 255));
  ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, icon));
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(1, 0), RGB(127, 127, 255));
  EXPECT_EQ(canvas.At(2, 0), RGB(255, 255, 255));  // alpha 0 shows the background whatever the mask says
  DestroyIcon(icon);
}

TEST(GdiIcon, IconWithoutAlphaDrawsThroughItsMask) {
  // Opaque red; transparent; inverting (mask 1, colour white).
  HICON icon = MakeIcon(3, 1, {0x00FF0000, 0x00000000, 0x00FFFFFF}, {0, 1, 1});
  Canvas canvas(3, 1, RGB(10, 20, 30));
  DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(1, 0), RGB(10, 20, 30));
  EXPECT_EQ(canvas.At(2, 0), RGB(245, 235, 225));

  gdi::IconImage image;
  ASSERT_TRUE(gdi::RenderIcon(icon, &image));
  // The rendered image carries its own alpha, so a covered pixel comes out as FF although the
  // colour bitmap had 00 there.
  EXPECT_EQ(image.pixels.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(image.pixels.Pixel(1, 0) >> 24, 0u);
  DestroyIcon(icon);
}

TEST(GdiIcon, DrawIconExScalesToTheGivenSize) {
  HICON icon = MakeIcon(2, 1, {0xFFFF0000, 0xFF0000FF}, {0, 0});
  Canvas canvas(5, 3, RGB(255, 255, 255));
  // Twice the size in both directions turns each source pixel into a 2 by 2 block. (3, 1) is the
  // last point inside, while (4, 0) and (0, 2) are the first ones outside.
  DrawIconEx(canvas.dc(), 0, 0, icon, 4, 2, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(4, 0), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(0, 2), RGB(255, 255, 255));
  DestroyIcon(icon);
}

TEST(GdiIcon, DisabledStateEmbossesTheOpaqueDarkPixels) {
  // Opaque black, opaque near-white, transparent black.
  HICON icon = MakeIcon(3, 1, {0xFF000000, 0xFFF8F8F8, 0x00000000}, {0, 0, 1});
  Canvas canvas(4, 2, RGB(200, 0, 0));
  ASSERT_TRUE(DrawStateA(canvas.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 0, 0, 0, 0,
                         DST_ICON | DSS_DISABLED));
  // The black pixel is drawn twice, as a shadow in place and as a highlight one pixel right and
  // down. The near-white pixel doesn't count as ink, so (1, 0) and (2, 1) stay red, and the
  // transparent one leaves (2, 0) alone.
  EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(canvas.At(1, 0), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(2, 0), RGB(200, 0, 0));
  EXPECT_EQ(canvas.At(2, 1), RGB(200, 0, 0));

  Canvas normal(3, 1, RGB(200, 0, 0));
  // The same icon in the normal state shows its real colours, so the result above comes from the
  // disabled flag and not from the icon.
  DrawStateA(normal.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 0, 0, 0, 0, DST_ICON | DSS_NORMAL);
  EXPECT_EQ(normal.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(normal.At(1, 0), RGB(248, 248, 248));
  EXPECT_EQ(normal.At(2, 0), RGB(200, 0, 0));
  DestroyIcon(icon);
}

TEST(GdiIcon, DrawStateDrawsTheIconAtItsOwnSize) {
  // A button sized to twice the hot spot (2x2) still shows the whole 3x3 icon.
  HICON icon = MakeIcon(3, 3, std::vector<std::uint32_t>(9, 0xFF0000FF), std::vector<int>(9, 0));
  Canvas canvas(5, 5, RGB(255, 255, 255));
  // The 2 by 2 size passed here is ignored, and the icon fills (1, 1) to (3, 3).
  DrawStateA(canvas.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 2, 2, DST_ICON);
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(4, 4), RGB(255, 255, 255));
  DestroyIcon(icon);
}

TEST(GdiIcon, DrawStateOfABitmap) {
  Canvas source(2, 1, RGB(0, 0, 0));
  SetPixel(source.dc(), 1, 0, RGB(255, 255, 255));
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, 2, 1, source.dc(), 0, 0, SRCCOPY);
  // A bitmap can be selected into one DC at a time, so it is released here before DrawStateA needs
  // it.
  SelectObject(dc, old);
  DeleteDC(dc);

  Canvas normal(3, 2, RGB(9, 9, 9));
  DrawStateA(normal.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, 1, 0, 0, 0, DST_BITMAP);
  EXPECT_EQ(normal.At(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(normal.At(2, 0), RGB(255, 255, 255));
  Canvas disabled(3, 2, RGB(9, 9, 9));
  DrawStateA(disabled.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, 0, 0, 0, 0,
             DST_BITMAP | DSS_DISABLED);
  EXPECT_EQ(disabled.At(0, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(disabled.At(1, 1), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(disabled.At(1, 0), RGB(9, 9, 9));  // white is not ink
  DeleteObject(bitmap);
}

TEST(GdiIcon, MonochromeIconFromADoubleHeightMask) {
  // AND rows over XOR rows: pixel 0 black, pixel 1 transparent.
  HBITMAP mask = Mask(2, 2, {0, 1, 0, 0});
  ICONINFO info;
  info.fIcon = FALSE;
  info.xHotspot = 1;
  info.yHotspot = 0;
  info.hbmMask = mask;
  HICON cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  ASSERT_TRUE(cursor);
  Canvas canvas(2, 1, RGB(7, 7, 7));
  DrawIcon(canvas.dc(), 0, 0, cursor);
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(1, 0), RGB(7, 7, 7));
  ICONINFO back;
  ASSERT_TRUE(GetIconInfo(cursor, &back));
  EXPECT_FALSE(back.fIcon);
  // A cursor keeps the hot spot it was given, where an icon would report the centre.
  EXPECT_EQ(back.xHotspot, 1u);
  EXPECT_EQ(back.hbmColor, nullptr);
  BITMAP bm;
  GetObject(back.hbmMask, sizeof bm, &bm);
  // The mask comes back at double height with both halves in it. As there is no colour bitmap, one
  // delete is enough.
  EXPECT_EQ(bm.bmHeight, 2);
  DeleteObject(back.hbmMask);
  DestroyCursor(cursor);
}

}  // namespace
