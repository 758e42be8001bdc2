// Small fixtures for the graphics tests: a memory DC with its own bitmap.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace gditest {

// A memory DC holding a new bitmap (32-bpp, or 1-bpp when mono), filled.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255), bool mono = false) {
    dc_ = CreateCompatibleDC(nullptr);
    // A fresh memory DC holds a 1x1 monochrome bitmap, so a bitmap compatible
    // with it is monochrome; one compatible with the screen has colour.
    bitmap_ = CreateCompatibleBitmap(mono ? dc_ : nullptr, width, height);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace gditest
