/*
 * Checks text measuring and drawing by reading pixels back from a Canvas. Exact glyph sizes depend
 * on the installed font, so measurements are mostly compared with each other: DrawTextA against
 * GetTextExtentPoint32A and GetTextMetricsA. Changed counts the pixels that differ from the
 * background, which serves both to show that something was drawn and to show that an area was left
 * alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gdi_support.h"

namespace {

using gditest::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Pixels that differ from `background` within a rectangle.
int Changed(const Canvas& canvas, RECT area, COLORREF background) {
  // The right and bottom edges of the area are exclusive, as usual for a RECT, so neighbouring
  // areas share no pixels.
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (canvas.At(x, y) != background) ++count;
  return count;
}

TEST(GdiText, CalcRectMeasuresAndDrawsNothing) {
  Canvas canvas(200, 60, kWhite);
  RECT rect{10, 10, 190, 50};
  const char* text = "Hello world";
  // DT_CALCRECT keeps the top left corner and rewrites right and bottom to fit the text, so the
  // rectangle's old size of 180 by 40 does not survive.
  int height = DrawTextA(canvas.dc(), text, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_GT(height, 0);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 10);
  EXPECT_GT(rect.right, 10);
  EXPECT_EQ(rect.bottom, 10 + height);
  EXPECT_EQ(Changed(canvas, {0, 0, 200, 60}, kWhite), 0);

  SIZE extent;
  ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), text, static_cast<int>(std::strlen(text)), &extent));
  EXPECT_EQ(extent.cx, rect.right - rect.left);
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
  EXPECT_EQ(extent.cy, tm.tmHeight);
  EXPECT_EQ(height, tm.tmHeight);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GT(tm.tmAveCharWidth, 2);
  EXPECT_LT(tm.tmAveCharWidth, tm.tmHeight);
}

TEST(GdiText, WordBreakWrapsToTheRectWidthAndCountsLines) {
  Canvas canvas(100, 100, kWhite);
  TEXTMETRICA tm;
  GetTextMetricsA(canvas.dc(), &tm);
  const char* text = "one two three four five six seven";
  // At 1000 wide the text fits on one line, so right becomes its natural width. A third of that
  // then forces at least three lines, whatever the font.
  RECT wide{0, 0, 1000, 0};
  DrawTextA(canvas.dc(), text, -1, &wide, DT_CALCRECT | DT_WORDBREAK);
  RECT narrow{0, 0, wide.right / 3, 0};
  int height = DrawTextA(canvas.dc(), text, -1, &narrow, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  EXPECT_GE(height, 3 * tm.tmHeight);
  // The height is a whole number of lines, with no extra spacing between them.
  EXPECT_EQ(height % tm.tmHeight, 0);
  EXPECT_LE(narrow.right, wide.right / 3);
  RECT lines{0, 0, 100, 0};
  // A carriage return and line feed pair counts as one break, so the text has three lines, and
  // newlines break even without DT_WORDBREAK.
  EXPECT_EQ(DrawTextA(canvas.dc(), "a\nb\r\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
}

TEST(GdiText, DrawsInTheTextColourWithinTheRectangle) {
  Canvas canvas(120, 40, kWhite);
  // Without this the text background would be filled as well, and the pixels examined below would
  // not come from the glyphs alone.
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(255, 0, 0));
  RECT rect{0, 0, 120, 40};
  DrawTextA(canvas.dc(), "WWWW", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Glyph edges are anti-aliased: count pixels that took mostly red.
  int red = 0, other = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      COLORREF c = canvas.At(x, y);
      if (c == kWhite) continue;
      // Blending red over white keeps red at 255 and lowers green and blue equally, for example to
      // about 255, 128, 128 at half coverage. Any other mix counts as a wrong colour.
      if (GetRValue(c) == 255 && GetGValue(c) == GetBValue(c)) ++red;
      else ++other;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(other, 0);
  // Centred: nothing near the left or right edges, or the top.
  EXPECT_EQ(Changed(canvas, {0, 0, 20, 40}, kWhite), 0);
  EXPECT_EQ(Changed(canvas, {100, 0, 120, 40}, kWhite), 0);
  EXPECT_EQ(Changed(canvas, {0, 0, 120, 8}, kWhite), 0);
}

TEST(GdiText, ClipsToTheRectangleUnlessNoClip) {
  Canvas clipped(60, 30, kWhite);
  RECT small{0, 0, 8, 30};
  SetBkMode(clipped.dc(), TRANSPARENT);
  DrawTextA(clipped.dc(), "MMMMMM", -1, &small, DT_SINGLELINE);
  EXPECT_GT(Changed(clipped, {0, 0, 8, 30}, kWhite), 0);
  EXPECT_EQ(Changed(clipped, {8, 0, 60, 30}, kWhite), 0);

  Canvas unclipped(60, 30, kWhite);
  SetBkMode(unclipped.dc(), TRANSPARENT);
  // Uses the same 8-pixel-wide rectangle as before; DT_NOCLIP is the difference that lets the text
  // reach x = 8 and beyond.
  DrawTextA(unclipped.dc(), "MMMMMM", -1, &small, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Changed(unclipped, {8, 0, 60, 30}, kWhite), 0);
}

TEST(GdiText, OpaqueModeFillsTheBackgroundBehindTheText) {
  Canvas canvas(80, 30, kWhite);
  // The background mode is left alone because a new DC starts out OPAQUE.
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  ASSERT_TRUE(TextOutA(canvas.dc(), 2, 2, "ab", 2));
  SIZE extent;
  GetTextExtentPoint32A(canvas.dc(), "ab", 2, &extent);
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 255));
  // The filled box starts at 2, 2 and is exactly as large as the measured extent: this is its last
  // pixel, and the checks below look just outside its right and left edges.
  EXPECT_EQ(canvas.At(2 + extent.cx - 1, 2 + extent.cy - 1), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(2 + extent.cx, 2), kWhite);
  EXPECT_EQ(canvas.At(1, 2), kWhite);
}

TEST(GdiText, FontHeightsFollowTheLogfontSign) {
  Canvas canvas(10, 10);
  LOGFONTA lf{};
  std::strcpy(lf.lfFaceName, "MS Shell Dlg");
  lf.lfHeight = -24;  // character height
  HFONT character = CreateFontIndirectA(&lf);
  lf.lfHeight = 24;  // cell height
  HFONT cell = CreateFontIndirectA(&lf);
  TEXTMETRICA tm;
  HGDIOBJ old = SelectObject(canvas.dc(), character);
  GetTextMetricsA(canvas.dc(), &tm);
  // A negative height sets the character height without internal leading, so the whole cell comes
  // out taller than 24. A positive height sets the cell itself, and the check further down allows
  // one pixel for rounding.
  EXPECT_GT(tm.tmHeight, 24);
  SelectObject(canvas.dc(), cell);
  GetTextMetricsA(canvas.dc(), &tm);
  EXPECT_NEAR(tm.tmHeight, 24, 1);
  // The canvas font goes back first, so that neither font is still selected when it is deleted.
  SelectObject(canvas.dc(), old);
  DeleteObject(character);
  DeleteObject(cell);
}

TEST(GdiText, ChineseTextHasWidth) {
  Canvas canvas(10, 10);
  SIZE extent;
  // The length passed on is in bytes: these two characters take 6 bytes in UTF-8.
  const char* text = "\xE5\x85\x85\xE5\x80\xBC";  // two CJK characters
  ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), text, static_cast<int>(std::strlen(text)), &extent));
  TEXTMETRICA tm;
  GetTextMetricsA(canvas.dc(), &tm);
  EXPECT_GT(extent.cx, tm.tmAveCharWidth * 2);
}

}  // namespace

// Fontconfig keeps its configuration and caches for the life of the process;
// the leak checker of sanitizer builds should not count them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
