/*
 * Checks how pixels and fills reach a destination through raster operations, colour conversion and
 * clipping. The tests set up small canvases with known colours, run BitBlt or PatBlt, and read
 * single pixels back, usually just inside and just outside an expected edge. Some look below the
 * device context, at the memory of a DIB section or at a gdi::Surface, where a pixel is 0xRRGGBB,
 * while a COLORREF keeps red in the low byte. Selected objects, colours, clip and viewport origin
 * stay in the DC from call to call, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gdi_support.h"

namespace {

using gditest::Canvas;

// One row of the raster operation table. The name also becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct RopCase {
  const char* name;
  DWORD rop;
  // Worked out per channel from the three inputs. SRCERASE, for example, is S AND NOT D: red 0x0F
  // & 0xAA = 0x0A, green 0xF0 & 0xFF = 0xF0, blue 0x3C & 0xCC = 0x0C.
  COLORREF expected;
};

class RasterOps : public ::testing::TestWithParam<RopCase> {};

TEST_P(RasterOps, CombineSourcePatternAndDestination) {
  const RopCase& c = GetParam();
  Canvas dest(4, 4, RGB(0x55, 0x00, 0x33));
  Canvas source(4, 4, RGB(0x0F, 0xF0, 0x3C));
  HBRUSH brush = CreateSolidBrush(RGB(0xAA, 0xCC, 0x0F));
  // Operations with a pattern take it from the brush selected in the destination DC. It is swapped
  // out again before DeleteObject, since a brush must not be deleted while selected.
  HGDIOBJ old = SelectObject(dest.dc(), brush);
  // Covers x and y 1 to 2 of the 4 by 4 canvas, so (1, 1) and (2, 2) are its corners and (0, 0)
  // and (3, 3) lie just outside.
  ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop));
  EXPECT_EQ(dest.At(1, 1), c.expected) << c.name;
  EXPECT_EQ(dest.At(2, 2), c.expected) << c.name;
  EXPECT_EQ(dest.At(0, 0), RGB(0x55, 0x00, 0x33)) << c.name << ": outside the rectangle";
  EXPECT_EQ(dest.At(3, 3), RGB(0x55, 0x00, 0x33)) << c.name << ": outside the rectangle";
  SelectObject(dest.dc(), old);
  DeleteObject(brush);
}

// D = (0x55,0x00,0x33), S = (0x0F,0xF0,0x3C), P = (0xAA,0xCC,0x0F), per channel.
INSTANTIATE_TEST_SUITE_P(
    Gdi, RasterOps,
    ::testing::Values(RopCase{"SRCCOPY", SRCCOPY, RGB(0x0F, 0xF0, 0x3C)},
                      RopCase{"SRCAND", SRCAND, RGB(0x05, 0x00, 0x30)},
                      RopCase{"SRCPAINT", SRCPAINT, RGB(0x5F, 0xF0, 0x3F)},
                      RopCase{"SRCINVERT", SRCINVERT, RGB(0x5A, 0xF0, 0x0F)},
                      RopCase{"NOTSRCCOPY", NOTSRCCOPY, RGB(0xF0, 0x0F, 0xC3)},
                      RopCase{"SRCERASE", SRCERASE, RGB(0x0A, 0xF0, 0x0C)},
                      RopCase{"MERGEPAINT", MERGEPAINT, RGB(0xF5, 0x0F, 0xF3)},
                      RopCase{"PATCOPY", PATCOPY, RGB(0xAA, 0xCC, 0x0F)},
                      RopCase{"PATINVERT", PATINVERT, RGB(0xFF, 0xCC, 0x3C)},
                      RopCase{"DSTINVERT", DSTINVERT, RGB(0xAA, 0xFF, 0xCC)},
                      RopCase{"BLACKNESS", BLACKNESS, RGB(0, 0, 0)},
                      RopCase{"WHITENESS", WHITENESS, RGB(255, 255, 255)},
                      // PSDPxax (0xB8): a rop without a name, through the general table.
                      RopCase{"PSDPxax", 0x00B8074A, RGB(0xAA ^ (0x0F & (0x55 ^ 0xAA)), 0xCC ^ (0xF0 & (0x00 ^ 0xCC)),
                                                         0x0F ^ (0x3C & (0x33 ^ 0x0F)))}),
    [](const auto& param) { return std::string(param.param.name); });

// Monochrome bits carry no colour of their own: the 0 bit at x 0 takes the destination's text
// colour, and the 1 bit at x 1 its background colour.
TEST(GdiBlit, MonochromeSourceTakesTheDestinationColours) {
  Canvas mono(2, 1, RGB(0, 0, 0), true);
  SetPixel(mono.dc(), 1, 0, RGB(255, 255, 255));
  Canvas dest(2, 1);
  SetTextColor(dest.dc(), RGB(200, 10, 10));  // 0 bits
  SetBkColor(dest.dc(), RGB(10, 10, 200));    // 1 bits
  // The source DC's own colours play no part.
  SetTextColor(mono.dc(), RGB(1, 1, 1));
  SetBkColor(mono.dc(), RGB(2, 2, 2));
  BitBlt(dest.dc(), 0, 0, 2, 1, mono.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(dest.At(0, 0), RGB(200, 10, 10));
  EXPECT_EQ(dest.At(1, 0), RGB(10, 10, 200));
}

// Going to monochrome is an exact match against the source DC's background colour, not a test of
// brightness. Green equals it and turns white, while the pure white pixel does not and turns
// black.
TEST(GdiBlit, ColourSourceBecomesWhiteWhereItHasTheSourceBackground) {
  Canvas colour(3, 1, RGB(0, 128, 0));
  SetPixel(colour.dc(), 1, 0, RGB(255, 255, 255));
  SetPixel(colour.dc(), 2, 0, RGB(250, 250, 250));
  SetBkColor(colour.dc(), RGB(0, 128, 0));
  Canvas mono(3, 1, RGB(0, 0, 0), true);
  BitBlt(mono.dc(), 0, 0, 3, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(mono.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(mono.At(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(mono.At(2, 0), RGB(0, 0, 0));
}

TEST(GdiBlit, DibSectionBitsAreTheSurfaceBottomUp) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 3;
  bmi.bmiHeader.biHeight = 2;  // bottom-up: the first row in memory is the bottom one
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib);
  // Three 32-bit pixels fill a row exactly, so memory row r starts at index 3 * r.
  auto* pixels = static_cast<std::uint32_t*>(bits);
  pixels[0] = 0x00112233;      // memory row 0, x 0: image (0, 1)
  pixels[3 + 2] = 0x00445566;  // memory row 1, x 2: image (2, 0)
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, dib);
  Canvas dest(3, 2, RGB(0, 0, 0));
  BitBlt(dest.dc(), 0, 0, 3, 2, source, 0, 0, SRCCOPY);
  // The memory value 0x00112233 has red in its high part, so it reads back as RGB(0x11, 0x22,
  // 0x33).
  EXPECT_EQ(dest.At(0, 1), RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(dest.At(2, 0), RGB(0x44, 0x55, 0x66));

  // Drawing into the section shows through the pointer, at the same place.
  Canvas red(1, 1, RGB(255, 0, 0));
  // Image row 1 is the bottom row and thus memory row 0, which puts (1, 1) at index 1.
  BitBlt(source, 1, 1, 1, 1, red.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(pixels[1] & 0xFFFFFF, 0xFF0000u);
  // The section has to leave the DC before it can be deleted.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(dib);
}

// Blits the same pixel onto black twice. Both operations give colour 0x102030, so the two results
// differ only in the top byte: SRCCOPY keeps 0x80, SRCPAINT leaves 0.
TEST(GdiBlit, SourceCopyCarriesAlphaAndOtherOpsClearItOnDeviceBitmaps) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 1;
  bmi.bmiHeader.biHeight = -1;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  *static_cast<std::uint32_t*>(bits) = 0x80102030;
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, dib);
  Canvas dest(2, 1, RGB(0, 0, 0));
  BitBlt(dest.dc(), 0, 0, 1, 1, source, 0, 0, SRCCOPY);
  BitBlt(dest.dc(), 1, 0, 1, 1, source, 0, 0, SRCPAINT);
  // A COLORREF has no alpha, so the surface itself is read.
  const gdi::Surface* pixels = gdi::BitmapPixels(dest.bitmap());
  EXPECT_EQ(pixels->Pixel(0, 0), 0x80102030u);
  EXPECT_EQ(pixels->Pixel(1, 0), 0x00102030u);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(dib);
}

TEST(GdiBlit, PixelsFromOutsideTheSourceAreNotDrawn) {
  Canvas source(4, 4, RGB(0, 0, 255));
  Canvas dest(6, 6, RGB(9, 9, 9));
  // Destination (x, y) reads source (x - 1, y + 2). Only x 1 to 4 and y 0 to 1 fall inside the 4
  // by 4 source; the rest must keep its old colour.
  BitBlt(dest.dc(), 0, 0, 6, 6, source.dc(), -1, 2, SRCCOPY);
  EXPECT_EQ(dest.At(0, 0), RGB(9, 9, 9));  // source x -1
  EXPECT_EQ(dest.At(1, 0), RGB(0, 0, 255));
  EXPECT_EQ(dest.At(4, 1), RGB(0, 0, 255));
  EXPECT_EQ(dest.At(1, 2), RGB(9, 9, 9));  // source y 4
  EXPECT_EQ(dest.At(5, 0), RGB(9, 9, 9));  // source x 4
}

// Copying in place from left to right would smear pixel 0 along the row and give 0, 0, 0. The
// expected 0, 10, 20 needs the source to be read before it is overwritten.
TEST(GdiBlit, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
  Canvas canvas(4, 1, RGB(0, 0, 0));
  for (int x = 0; x < 4; ++x) SetPixel(canvas.dc(), x, 0, RGB(x * 10, 0, 0));
  BitBlt(canvas.dc(), 1, 0, 3, 1, canvas.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.At(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(2, 0), RGB(10, 0, 0));
  EXPECT_EQ(canvas.At(3, 0), RGB(20, 0, 0));
}

TEST(GdiBlit, SurfaceDcDrawsAtItsOriginWithinItsVisibleRegion) {
  gdi::Surface surface(20, 20);
  surface.Fill(0);
  // The visible region is in surface coordinates, while drawing calls count from the origin:
  // client (0, 0) is surface (5, 5).
  gdi::Region visible(RECT{5, 5, 15, 15});
  visible.Subtract(gdi::Region(RECT{5, 5, 8, 8}));  // a child's place, say
  HDC dc = gdi::CreateSurfaceDC(&surface, POINT{5, 5}, visible);
  ASSERT_TRUE(dc);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(SelectObject(dc, CreateCompatibleBitmap(nullptr, 1, 1)), nullptr);  // window DCs take no bitmap
  // The rectangle reaches well beyond the window on every side, so only the visible region limits
  // what turns white.
  EXPECT_TRUE(PatBlt(dc, -5, -5, 30, 30, WHITENESS));
  EXPECT_EQ(surface.Pixel(4, 10), 0u);          // outside the window
  EXPECT_EQ(surface.Pixel(6, 6), 0u);           // cut out
  EXPECT_EQ(surface.Pixel(9, 6), 0xFFFFFFu);    // client (4, 1)
  EXPECT_EQ(surface.Pixel(14, 14), 0xFFFFFFu);  // client (9, 9)
  EXPECT_EQ(surface.Pixel(15, 15), 0u);
  EXPECT_EQ(GetPixel(dc, 4, 1), RGB(255, 255, 255));
  // Client (1, 1) is surface (6, 6), in the cut-out corner, where reading a pixel is refused as
  // well.
  EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);

  RECT box;
  // The cut corner makes the region complex but does not shrink its bounding box, which comes back
  // in client coordinates: 5 to 15 less the origin 5 is 0 to 10.
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));

  // A parent's DC reads what is on the surface, also under the cut-out part.
  surface.SetPixel(6, 6, 0x123456);
  Canvas copy(1, 1);
  // As the source of a blit, the DC is not held to its visible region: the same client (1, 1) that
  // GetPixel refused is copied.
  BitBlt(copy.dc(), 0, 0, 1, 1, dc, 1, 1, SRCCOPY);
  EXPECT_EQ(copy.At(0, 0), RGB(0x12, 0x34, 0x56));
  DeleteDC(dc);
}

TEST(GdiBlit, ClipRegionsInDeviceAndLogicalCoordinates) {
  Canvas canvas(10, 10, RGB(0, 0, 0));
  HRGN clip = CreateRectRgn(2, 2, 8, 8);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), clip), SIMPLEREGION);
  DeleteObject(clip);  // the DC keeps a copy
  // Leaves a ring: the square from 2 to 8 with a hole from 4 to 6.
  EXPECT_EQ(ExcludeClipRect(canvas.dc(), 4, 4, 6, 6), COMPLEXREGION);
  PatBlt(canvas.dc(), 0, 0, 10, 10, WHITENESS);
  EXPECT_EQ(canvas.At(1, 1), CLR_INVALID);  // GetPixel honours the clip
  // The clip has to go before pixels outside it can be read. Then (1, 1) and the hole at (4, 4)
  // prove untouched.
  SelectClipRgn(canvas.dc(), nullptr);
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(2, 2), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(4, 4), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(8, 8), RGB(0, 0, 0));

  // IntersectClipRect is logical: the viewport origin moves it.
  SetViewportOrgEx(canvas.dc(), 3, 0, nullptr);
  // With the origin at 3, logical x 0 to 1 is device x 3 to 4, a single column.
  IntersectClipRect(canvas.dc(), 0, 0, 1, 10);
  // Starting at -3 makes the fill span the whole canvas, so that only the clip confines it to
  // column 3.
  PatBlt(canvas.dc(), -3, 0, 10, 10, BLACKNESS);
  // GetClipBox answers in logical coordinates. With the origin still at 3 the box would read 0 to
  // 1 instead of 3 to 4.
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  RECT box;
  EXPECT_EQ(GetClipBox(canvas.dc(), &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{3, 0, 4, 10}));
  SelectClipRgn(canvas.dc(), nullptr);
  EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(2, 3), RGB(255, 255, 255));
}

}  // namespace
