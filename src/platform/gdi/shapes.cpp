/*
 * Draws rectangles, frames, lines and single pixels on a DC. A call first gets a Target from the
 * HDC, then shifts its coordinates to the surface, and after that works in surface coordinates.
 * Fills go through regions and a PatternSource made from a brush; pen lines go pixel by pixel
 * through DrawLine and PlotPen, which tests the clip for each pixel.
 */
#include <cstdlib>

#include "platform/gdi/device_contexts.h"

using namespace gdi;
using namespace gdi::detail;

namespace {

// Four strips one pixel thick, joined as a region so that shared corners count once; a 4 by 3
// rectangle gives 10 pixels. DrawFocusRect relies on this, since a pixel inverted twice would look
// untouched.
Region FrameOf(const RECT& r) {
  Region frame;
  if (r.left >= r.right || r.top >= r.bottom) return frame;
  frame.Union(RECT{r.left, r.top, r.right, r.top + 1});
  frame.Union(RECT{r.left, r.bottom - 1, r.right, r.bottom});
  frame.Union(RECT{r.left, r.top, r.left + 1, r.bottom});
  frame.Union(RECT{r.right - 1, r.top, r.right, r.bottom});
  return frame;
}

void PlotPen(const Target& target, const PenObject& pen, int x, int y, int step) {
  // PS_DOT: every other pixel along the line.
  if (pen.style == PS_DOT && (step & 1)) return;
  if (!target.clip.Contains(x, y)) return;
  target.surface->SetPixel(x, y, TargetPixel(target, pen.color));
}

// Bresenham from (x0, y0) towards (x1, y1); the end point is left out.
void DrawLine(const Target& target, const PenObject& pen, int x0, int y0, int x1, int y1) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int step = 0;
  while (x0 != x1 || y0 != y1) {
    // The step advances for clipped pixels too, so the dots do not shift with the clip.
    PlotPen(target, pen, x0, y0, step++);
    // Both tests use this one value, so a single pass can move in x and y together. From 0,0 to
    // 3,1 the pixels are 0,0 then 1,0 then 2,1.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Target target;
  if (!rect || !TargetOf(hdc, &target)) return 0;
  PatternSource pattern(*DcOf(hdc), target, brush);
  // An empty or inverted rectangle draws nothing but still counts as success.
  if (rect->left >= rect->right || rect->top >= rect->bottom) return 1;
  FillRegionWith(target, Region(ToSurface(target, rect->left, rect->top, rect->right, rect->bottom)), pattern);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Target target;
  if (!rect || !TargetOf(hdc, &target)) return 0;
  PatternSource pattern(*DcOf(hdc), target, brush);
  if (rect->left >= rect->right || rect->top >= rect->bottom) return 1;
  FillRegionWith(target, FrameOf(ToSurface(target, rect->left, rect->top, rect->right, rect->bottom)), pattern);
  return 1;
}

// The shape covers left..right-1 and top..bottom-1; without a pen the fill
// stops one pixel short on the right and bottom, as on the platform.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Target target;
  if (!TargetOf(hdc, &target)) return FALSE;
  const DeviceContext& dc = *DcOf(hdc);
  RECT shape = ToSurface(target, left, top, right, bottom);
  PatternSource pattern(dc, target, static_cast<HBRUSH>(dc.state.brush));
  auto* pen = Find<PenObject>(dc.state.pen);
  if (!pen || pen->style == PS_NULL) {
    FillRegionWith(target, Region(RECT{shape.left, shape.top, shape.right - 1, shape.bottom - 1}), pattern);
    return TRUE;
  }
  // The fill keeps inside the outline: for a shape over 10..20 it covers 11..18, and the pen has
  // 10 and 19. A shape too thin for an inside gives an empty region here.
  FillRegionWith(target, Region(RECT{shape.left + 1, shape.top + 1, shape.right - 1, shape.bottom - 1}), pattern);
  if (shape.right - shape.left < 1 || shape.bottom - shape.top < 1) return TRUE;
  if (pen->style == PS_SOLID) {
    Region frame = FrameOf(shape);
    // The clip is applied here, before FillPixels is handed plain rectangles.
    frame.Intersect(target.clip);
    std::uint32_t pixel = TargetPixel(target, pen->color);
    for (const RECT& r : frame.Rects()) FillPixels(target, r, pixel);
  } else {
    // The last column and row covered. Each side leaves out its end point and the next one starts
    // there, so in a shape at least two pixels each way every corner is visited once. The dots
    // start afresh on each side.
    int r = shape.right - 1, b = shape.bottom - 1;
    DrawLine(target, *pen, shape.left, shape.top, r, shape.top);
    DrawLine(target, *pen, r, shape.top, r, b);
    DrawLine(target, *pen, r, b, shape.left, b);
    DrawLine(target, *pen, shape.left, b, shape.left, shape.top);
  }
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  Target target;
  if (!TargetOf(hdc, &target)) return FALSE;
  DeviceContext& dc = *DcOf(hdc);
  POINT from = dc.state.position;
  // The position moves even when there is no pen to draw with. It is kept without the target's
  // offset, which is added only for drawing.
  dc.state.position = {x, y};
  auto* pen = Find<PenObject>(dc.state.pen);
  if (!pen || pen->style == PS_NULL) return TRUE;
  DrawLine(target, *pen, from.x + target.offset.x, from.y + target.offset.y, x + target.offset.x, y + target.offset.y);
  return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Target target;
  if (!TargetOf(hdc, &target)) return CLR_INVALID;
  int sx = x + target.offset.x, sy = y + target.offset.y;
  if (!target.clip.Contains(sx, sy)) return CLR_INVALID;
  return ColorOf(target.surface->Pixel(sx, sy));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Target target;
  if (!TargetOf(hdc, &target)) return CLR_INVALID;
  int sx = x + target.offset.x, sy = y + target.offset.y;
  if (!target.clip.Contains(sx, sy)) return CLR_INVALID;
  std::uint32_t pixel = TargetPixel(target, color);
  target.surface->SetPixel(sx, sy, pixel);
  // Returns the colour as converted back from the stored pixel, which may differ from the one
  // asked for.
  return ColorOf(pixel);
}

// Inverts every other pixel of the frame, checkered in device coordinates.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  Target target;
  if (!rect || !TargetOf(hdc, &target)) return FALSE;
  Region frame = FrameOf(ToSurface(target, rect->left, rect->top, rect->right, rect->bottom));
  frame.Intersect(target.clip);
  for (const RECT& r : frame.Rects())
    for (int y = r.top; y < r.bottom; ++y) {
      // The exclusive-or flips the colour bits and leaves alpha alone, so drawing the same
      // rectangle again restores the pixels. Parity is counted from deviceOrigin, not from the
      // rectangle: with that origin at 3, 0, the pixel at 4, 0 is skipped and the one at 5, 0 is
      // flipped.
      std::uint32_t* row = target.surface->Row(y);
      for (int x = r.left; x < r.right; ++x)
        if (((x - target.deviceOrigin.x + y - target.deviceOrigin.y) & 1) == 0) row[x] ^= 0xFFFFFFu;
    }
  return TRUE;
}
