/*
 * Checks which pixels brushes, pens and region fills touch, and in what colour. Each test draws on
 * a small canvas or surface and reads pixels on both sides of the expected edges; right and bottom
 * edges are exclusive throughout. The DC remembers its selected objects, colours, origins and
 * current position, so later steps in a test build on earlier ones, and pens and brushes are taken
 * out of the DC before they are deleted.
 */
#include <gtest/gtest.h>

#include "gdi_support.h"

namespace {

using gditest::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The red pixel must recur every 4 pixels, wherever x % 4 is 1 and y % 4 is 2, counted from the
// brush origin.
TEST(GdiDraw, PatternBrushTilesFromTheBrushOriginInDeviceCoordinates) {
  // A 4x4 pattern, white but for one red pixel at (1, 2).
  Canvas pattern(4, 4, kWhite);
  SetPixel(pattern.dc(), 1, 2, kRed);
  HBRUSH brush = CreatePatternBrush(pattern.bitmap());

  gdi::Surface surface(20, 20);
  // The origin (3, 5) is no multiple of the tile size, so tiling from the surface's corner instead
  // of the DC's would put the red pixels elsewhere. Client (1, 2) is surface (4, 7).
  HDC dc = gdi::CreateSurfaceDC(&surface, POINT{3, 5}, gdi::Region(RECT{0, 0, 20, 20}));
  RECT area{0, 0, 12, 12};
  FillRect(dc, &area, brush);
  EXPECT_EQ(GetPixel(dc, 1, 2), kRed);  // pattern row y lands on client row y
  EXPECT_EQ(GetPixel(dc, 5, 6), kRed);
  EXPECT_EQ(GetPixel(dc, 9, 10), kRed);
  EXPECT_EQ(GetPixel(dc, 2, 2), kWhite);
  EXPECT_EQ(surface.Pixel(4, 7), 0xFF0000u);

  // Moves the tiles one pixel right, so red goes from (1, 2) to (2, 2).
  SetBrushOrgEx(dc, 1, 0, nullptr);
  FillRect(dc, &area, brush);
  EXPECT_EQ(GetPixel(dc, 2, 2), kRed);
  EXPECT_EQ(GetPixel(dc, 1, 2), kWhite);

  // The viewport moves the drawing, not the pattern.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, 1, 0, nullptr);
  // After the previous fill (5, 6) was white, so red there comes from this one. Had the pattern
  // followed the viewport, red would be at (6, 6).
  FillRect(dc, &area, brush);
  // GetPixel takes logical coordinates as well, so the origin goes back before reading.
  SetViewportOrgEx(dc, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(dc, 5, 6), kRed);
  DeleteDC(dc);
  DeleteObject(brush);
}

// The colours are set after the brush is made, so they must be looked up at the time of the fill:
// text colour for the 0 bit, background colour for the 1 bit.
TEST(GdiDraw, MonochromePatternTakesTheDcColours) {
  Canvas pattern(2, 1, kBlack, true);
  SetPixel(pattern.dc(), 1, 0, kWhite);
  HBRUSH brush = CreatePatternBrush(pattern.bitmap());
  Canvas canvas(2, 1);
  SetTextColor(canvas.dc(), RGB(1, 2, 3));
  SetBkColor(canvas.dc(), RGB(4, 5, 6));
  RECT area{0, 0, 2, 1};
  FillRect(canvas.dc(), &area, brush);
  EXPECT_EQ(canvas.At(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(canvas.At(1, 0), RGB(4, 5, 6));
  DeleteObject(brush);
}

// Each line starts where the last one stopped, so a corner left out as an end point is painted as
// the next line's start: (6, 1) by the second line, (6, 5) by the third. The final end (2, 9)
// stays white.
TEST(GdiDraw, LineToLeavesOutTheEndPointAndMovesThePosition) {
  Canvas canvas(10, 10, kWhite);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(canvas.dc(), pen);
  MoveToEx(canvas.dc(), 1, 1, nullptr);
  LineTo(canvas.dc(), 6, 1);
  LineTo(canvas.dc(), 6, 5);
  LineTo(canvas.dc(), 2, 9);  // a diagonal
  for (int x = 1; x < 6; ++x) EXPECT_EQ(canvas.At(x, 1), kRed) << x;
  EXPECT_EQ(canvas.At(0, 1), kWhite);
  for (int y = 1; y < 5; ++y) EXPECT_EQ(canvas.At(6, y), kRed) << y;
  EXPECT_EQ(canvas.At(6, 5), kRed);  // the start of the diagonal
  EXPECT_EQ(canvas.At(3, 8), kRed);
  EXPECT_EQ(canvas.At(2, 9), kWhite);  // its end
  POINT at;
  // MoveToEx hands back the position it replaces, which is the last line's end though that pixel
  // was not drawn.
  MoveToEx(canvas.dc(), 0, 0, &at);
  EXPECT_EQ(at, (POINT{2, 9}));

  // With the null pen, the line from (0, 0) down to (0, 9) leaves no trace.
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  LineTo(canvas.dc(), 0, 9);
  EXPECT_EQ(canvas.At(0, 4), kWhite);
  SelectObject(canvas.dc(), old);
  DeleteObject(pen);
}

TEST(GdiDraw, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Canvas canvas(10, 10, kWhite);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(canvas.dc(), pen);
  HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
  // Outline and fill together cover x 2 to 6 and y 2 to 5.
  Rectangle(canvas.dc(), 2, 2, 7, 6);
  EXPECT_EQ(canvas.At(2, 2), kRed);
  EXPECT_EQ(canvas.At(6, 5), kRed);  // right - 1, bottom - 1
  EXPECT_EQ(canvas.At(7, 4), kWhite);
  EXPECT_EQ(canvas.At(4, 6), kWhite);
  EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(5, 4), RGB(0, 0, 255));

  // A null pen: the fill covers left..right-2, top..bottom-2.
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(canvas.dc(), 0, 7, 4, 10);
  EXPECT_EQ(canvas.At(0, 7), kBlack);
  EXPECT_EQ(canvas.At(2, 8), kBlack);
  EXPECT_EQ(canvas.At(3, 8), kWhite);
  EXPECT_EQ(canvas.At(1, 9), kWhite);

  // A null brush leaves the inside alone.
  SelectObject(canvas.dc(), pen);
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  // The outline now runs along the canvas edge, and (4, 4) keeps the blue of the first rectangle.
  Rectangle(canvas.dc(), 0, 0, 10, 10);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(4, 4), RGB(0, 0, 255));
  // The black pen is a new DC's default. Selecting it releases the red pen for deletion, as
  // oldBrush does for the blue brush.
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  SelectObject(canvas.dc(), oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiDraw, FillRectFrameRectAndSystemColourIndices) {
  Canvas canvas(8, 8, kWhite);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT frame{1, 1, 7, 6};
  // FrameRect draws its one-pixel border with a brush; the selected pen plays no part.
  FrameRect(canvas.dc(), &frame, red);
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(6, 5), kRed);
  EXPECT_EQ(canvas.At(3, 3), kWhite);
  EXPECT_EQ(canvas.At(7, 5), kWhite);
  // (COLOR_x + 1) stands for the system colour's brush.
  RECT inside{2, 2, 6, 5};
  // The added 1 keeps index 0 from looking like a null handle. The fill stops before x 6, so the
  // frame's right side stays red.
  FillRect(canvas.dc(), &inside, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(canvas.At(5, 4), RGB(240, 240, 240));
  EXPECT_EQ(canvas.At(6, 4), kRed);
  RECT all{0, 0, 8, 8};
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  DeleteObject(red);
}

// SetPixel returns the colour that was really stored, not the one asked for. The canvas is 3 wide,
// so x 3 is already outside and gives CLR_INVALID.
TEST(GdiDraw, SolidColoursLandOnMonochromeBitmapsAsTheNearerOfBlackAndWhite) {
  Canvas mono(3, 1, kBlack, true);
  EXPECT_EQ(SetPixel(mono.dc(), 0, 0, RGB(200, 200, 200)), kWhite);
  EXPECT_EQ(SetPixel(mono.dc(), 1, 0, RGB(60, 60, 60)), kBlack);
  EXPECT_EQ(mono.At(0, 0), kWhite);
  EXPECT_EQ(SetPixel(mono.dc(), 5, 0, kWhite), CLR_INVALID);
  EXPECT_EQ(GetPixel(mono.dc(), 3, 0), CLR_INVALID);
  BITMAP info;
  GetObject(mono.bitmap(), sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
}

// On the frame, pixels with an even x + y are inverted: (0, 0) and (2, 0), but not (1, 0) or (0,
// 1). Inverting the same pixels again brings white back.
TEST(GdiDraw, FocusRectInvertsEveryOtherFramePixelAndUndoesItself) {
  Canvas canvas(6, 6, kWhite);
  RECT rect{0, 0, 6, 6};
  DrawFocusRect(canvas.dc(), &rect);
  EXPECT_EQ(canvas.At(0, 0), kBlack);
  EXPECT_EQ(canvas.At(1, 0), kWhite);
  EXPECT_EQ(canvas.At(2, 0), kBlack);
  EXPECT_EQ(canvas.At(0, 1), kWhite);
  EXPECT_EQ(canvas.At(2, 2), kWhite);  // inside stays
  DrawFocusRect(canvas.dc(), &rect);
  EXPECT_EQ(canvas.At(0, 0), kWhite);
}

TEST(GdiDraw, FillRgnUsesLogicalCoordinates) {
  Canvas canvas(6, 6, kWhite);
  HRGN region = CreateRectRgn(0, 0, 2, 2);
  HBRUSH brush = CreateSolidBrush(kRed);
  SetViewportOrgEx(canvas.dc(), 3, 3, nullptr);
  // The region's 0 to 2 is shifted by the viewport origin, so device pixels 3 and 4 turn red in
  // both directions.
  FillRgn(canvas.dc(), region, brush);
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  EXPECT_EQ(canvas.At(3, 3), kRed);
  EXPECT_EQ(canvas.At(4, 4), kRed);
  EXPECT_EQ(canvas.At(2, 2), kWhite);
  DeleteObject(region);
  DeleteObject(brush);
}

}  // namespace
