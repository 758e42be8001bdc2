// The framework's geometry values, thin over the platform's records.
#pragma once

#include "platform/base/win_types.h"

// Adds no data to POINT, so it converts both ways without loss.
struct CPoint : POINT {
  CPoint() = default;
  CPoint(int px, int py) : POINT{px, py} {}
  CPoint(POINT p) : POINT(p) {}
};

struct CSize : SIZE {
  CSize() = default;
  CSize(int w, int h) : SIZE{w, h} {}
};

struct CRect : RECT {
  CRect() = default;
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CPoint TopLeft() const { return {left, top}; }
  CPoint BottomRight() const { return {right, bottom}; }
  // An inverted rectangle counts as empty too.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // Right and bottom lie outside, so {0, 0, 10, 10} holds (9, 9) but not (10, 10), and adjoining
  // rectangles do not share a point.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  // Both sides move, so a dx of 2 turns a width of 20 into 16. Too large a value inverts the
  // rectangle.
  void DeflateRect(int dx, int dy) {
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
  }
  void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
  operator RECT*() { return this; }
  operator const RECT*() const { return this; }
};
