/*
 * Exercises GDI objects through the public calls: the records GetObject returns, the state a new
 * DC starts with, and when a delete takes effect. The tests create handles, select them into
 * memory DCs and compare handles, object types and the count from gdi::LiveGdiObjects. That count
 * outlives a single test, so it is compared with a value read at the start, and a handle left
 * undeleted would upset the balance. Order matters around selection: a bitmap must be deselected
 * before it can be deleted, while a selected brush may be deleted at once and goes away when
 * deselected.
 */
#include <gtest/gtest.h>

#include "gdi_support.h"

namespace {

BITMAP InfoOf(HBITMAP bitmap) {
  BITMAP info;
  // GetObject returns the number of bytes it stored, so comparing with the full record size also
  // catches a handle of another kind.
  EXPECT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  return info;
}

TEST(GdiObjects, BitmapRecordsReportDepthRowBytesAndBits) {
  HDC screenCompatible = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(screenCompatible, 17, 3);  // the DC holds a 1-bpp bitmap
  // A null DC stands for the screen, which is why this bitmap is expected to be 32-bpp and the one
  // above 1-bpp.
  HBITMAP colour = CreateCompatibleBitmap(nullptr, 17, 3);
  HBITMAP explicitMono = CreateBitmap(17, 3, 1, 1, nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 17;
  bmi.bmiHeader.biHeight = 3;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(mono && colour && explicitMono && dib && bits);

  // Rows are padded: 17 pixels at 1 bpp take 17 bits, rounded up to 4 bytes, while at 32 bpp they
  // take 17 * 4 = 68. The DIB section must report the same address that CreateDIBSection handed
  // out; the other bitmaps report null.
  struct Case {
    HBITMAP bitmap;
    int bpp;
    int widthBytes;
    void* bits;
  } cases[] = {{mono, 1, 4, nullptr}, {explicitMono, 1, 4, nullptr}, {colour, 32, 68, nullptr}, {dib, 32, 68, bits}};
  for (const Case& c : cases) {
    BITMAP info = InfoOf(c.bitmap);
    EXPECT_EQ(info.bmType, 0);
    EXPECT_EQ(info.bmWidth, 17);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(info.bmBitsPixel, c.bpp);
    EXPECT_EQ(info.bmWidthBytes, c.widthBytes);
    EXPECT_EQ(info.bmBits, c.bits);
    EXPECT_EQ(GetObjectType(c.bitmap), static_cast<DWORD>(OBJ_BITMAP));
  }
  // With a null buffer GetObject stores nothing and returns the size a caller has to provide.
  EXPECT_EQ(GetObject(dib, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  for (HBITMAP b : {mono, colour, explicitMono, dib}) EXPECT_TRUE(DeleteObject(b));
  DeleteDC(screenCompatible);
}

TEST(GdiObjects, UnsupportedDibSectionsAreRefused) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 4;
  bmi.bmiHeader.biHeight = 4;
  bmi.bmiHeader.biPlanes = 1;
  for (WORD bpp : {1, 8, 24}) {
    bmi.bmiHeader.biBitCount = bpp;
    // Starts as a non-null value, so the null check below proves that the failing call itself
    // cleared the pointer.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << bpp;
    EXPECT_EQ(bits, nullptr);
  }
}

TEST(GdiObjects, LiveCountsReturnToStartAfterCreateAndDelete) {
  // Any setup that the first request for a stock object triggers is done before the baseline is
  // read.
  GetStockObject(WHITE_BRUSH);
  const std::size_t start = gdi::LiveGdiObjects();
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HBRUSH pattern = CreatePatternBrush(bitmap);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
  HRGN region = CreateRectRgn(0, 0, 5, 5);
  LOGFONTA lf{};
  lf.lfHeight = -12;
  HFONT font = CreateFontIndirectA(&lf);
  HDC dc = CreateCompatibleDC(nullptr);
  // Seven handles: the bitmap, two brushes, the pen, the region, the font and the DC. The default
  // bitmap inside the new DC adds nothing to the count.
  EXPECT_EQ(gdi::LiveGdiObjects(), start + 7);

  // Stock objects are neither counted nor deleted.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  // System colour brushes behave like stock objects: the delete reports success, yet the count
  // checked below stays the same.
  EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(gdi::LiveGdiObjects(), start + 7);

  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  // The bitmap goes first although the pattern brush was made from it, so neither deletion may
  // depend on the other object. The DC needs DeleteDC instead and is handled after the loop.
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pattern),
                         static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(region), static_cast<HGDIOBJ>(font)})
    EXPECT_TRUE(DeleteObject(object));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(gdi::LiveGdiObjects(), start);
  EXPECT_FALSE(DeleteObject(brush));  // a dead handle finds nothing
  EXPECT_EQ(GetObjectType(brush), 0u);
}

// A bitmap belongs to at most one DC at a time, and that DC blocks its deletion.
TEST(GdiObjects, SelectedBitmapCannotBeDeletedNorSelectedTwice) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
  HGDIOBJ original = SelectObject(first, bitmap);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(GetObjectType(original), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_FALSE(DeleteObject(bitmap));
  // Null is the refusal. The next check shows that the failed attempt did not take the bitmap away
  // from the first DC.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(GetCurrentObject(first, OBJ_BITMAP), bitmap);
  // Putting the original back returns the test's bitmap and releases it, so the DeleteObject that
  // failed above now succeeds.
  EXPECT_EQ(SelectObject(first, original), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(first);
  DeleteDC(second);
}

// Deleting a selected brush is deferred: DeleteObject returns true, but the handle keeps its type
// until the DC lets go of it.
TEST(GdiObjects, BrushDeletedWhileSelectedLivesUntilDeselected) {
  const std::size_t start = gdi::LiveGdiObjects();
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  HGDIOBJ previous = SelectObject(dc, brush);
  EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  // Selecting the previous brush drops the last use, which completes the pending deletion; from
  // here the handle has type 0.
  SelectObject(dc, previous);
  EXPECT_EQ(GetObjectType(brush), 0u);
  DeleteDC(dc);
  EXPECT_EQ(gdi::LiveGdiObjects(), start);
}

TEST(GdiObjects, NewDcHasThePlatformDefaults) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  // This default 1-bpp bitmap is the reason CreateCompatibleBitmap yields a monochrome bitmap when
  // it is given a fresh memory DC.
  BITMAP info;
  ASSERT_TRUE(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  DeleteDC(dc);
}

TEST(GdiObjects, PenAndBrushRecords) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(10, 20, 30));
  LOGPEN lp;
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));
  HBRUSH brush = CreateSolidBrush(RGB(40, 50, 60));
  LOGBRUSH lb;
  ASSERT_EQ(GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_SOLID);
  EXPECT_EQ(lb.lbColor, RGB(40, 50, 60));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiObjects, SaveAndRestoreBringBackColoursAndObjects) {
  HDC dc = CreateCompatibleDC(nullptr);
  int level = SaveDC(dc);
  EXPECT_EQ(level, 1);
  SetTextColor(dc, RGB(1, 2, 3));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  SetViewportOrgEx(dc, 5, 6, nullptr);
  // A level of -1 means the most recent save. Restoring also removes that save, so the second
  // RestoreDC below has nothing left and fails.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  POINT origin;
  GetViewportOrgEx(dc, &origin);
  EXPECT_EQ(origin, (POINT{0, 0}));
  EXPECT_FALSE(RestoreDC(dc, -1));
  DeleteDC(dc);
}

TEST(GdiObjects, SystemColoursAndTheirBrushes) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(105, 105, 105));
  HBRUSH brush = GetSysColorBrush(COLOR_INFOBK);
  LOGBRUSH lb;
  ASSERT_TRUE(GetObject(brush, sizeof lb, &lb));
  EXPECT_EQ(lb.lbColor, RGB(255, 255, 225));
  const int element = COLOR_INFOBK;
  const COLORREF changed = RGB(1, 1, 1), original = RGB(255, 255, 225);
  ASSERT_TRUE(SetSysColors(1, &element, &changed));
  // Reads the brush obtained before the change: its handle stays valid and follows the system
  // colour, rather than keeping the colour it had when fetched.
  GetObject(brush, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(1, 1, 1));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(1, 1, 1));
  // System colours are shared beyond this test, so the original value is put back for whatever
  // runs next.
  SetSysColors(1, &element, &original);
}

}  // namespace
