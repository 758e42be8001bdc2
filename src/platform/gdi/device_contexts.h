// Device contexts and the drawing target they resolve to. Internal to the
// graphics layer.
#pragma once

#include <optional>
#include <vector>

#include "platform/gdi/object_table.h"

namespace gdi::detail {

struct DcState {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  HGDIOBJ bitmap = nullptr;  // memory DCs only
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  POINT brushOrigin;
  POINT position;
  POINT viewport;               // logical + viewport = device
  std::optional<Region> clip;   // device coordinates
};

struct DeviceContext {
  bool memory = true;
  // Surface DCs: the window surface, the device origin in it and the visible
  // part in surface coordinates.
  Surface* surface = nullptr;
  POINT origin;
  Region visible;
  DcState state;
  std::vector<DcState> saved;
};

platform::HandleTable<DeviceContext>& Contexts();
DeviceContext* DcOf(HDC hdc);

// Where a DC's drawing lands: a surface, its kind, and the clip in surface
// coordinates. Logical point p is surface point p + offset.
struct Target {
  Surface* surface = nullptr;
  BitmapObject* bitmap = nullptr;  // memory DCs
  bool mono = false;
  bool keepAlpha = false;  // DIB sections keep the alpha a drawing gives
  POINT offset;            // logical -> surface
  POINT deviceOrigin;      // device (0,0) in surface coordinates
  Region clip;
};
bool TargetOf(HDC hdc, Target* target);

// A surface rectangle from logical coordinates, normalised.
RECT ToSurface(const Target& target, int left, int top, int right, int bottom);

// The colour a pen, a solid brush or text lands as on the target.
inline std::uint32_t TargetPixel(const Target& target, COLORREF color) {
  std::uint32_t p = PixelOf(color);
  return target.mono ? MonoPixelOf(p) : p;
}

// Brush pixels for the target, tiled from the DC's brush origin.
class PatternSource {
 public:
  PatternSource(const DeviceContext& dc, const Target& target, HBRUSH brush);
  bool IsNull() const { return null_; }
  std::uint32_t At(int surfaceX, int surfaceY) const {
    if (!pattern_) return solid_;
    int w = pattern_->width(), h = pattern_->height();
    int px = ((surfaceX - originX_) % w + w) % w;
    int py = ((surfaceY - originY_) % h + h) % h;
    return Map(pattern_->Pixel(px, py) & 0xFFFFFFu);
  }

 private:
  std::uint32_t Map(std::uint32_t p) const {
    if (patternMono_) return p ? monoOne_ : monoZero_;
    return mono_ ? MonoPixelOf(p) : p;
  }
  bool null_ = false;
  bool mono_ = false;
  bool patternMono_ = false;
  std::uint32_t solid_ = 0;
  std::uint32_t monoZero_ = 0, monoOne_ = 0xFFFFFF;
  const Surface* pattern_ = nullptr;
  int originX_ = 0, originY_ = 0;
  std::shared_ptr<const Surface> keep_;
};

// A stock or system-colour brush may come as (COLOR_x + 1), as the platform
// allows for FillRect.
HBRUSH ResolveBrush(HBRUSH brush);

// Raster operation over `area` (surface coordinates, clipped by the target),
// with an optional source whose pixel for surface point p is source(p + delta).
struct BlitSource {
  const Surface* surface = nullptr;
  bool mono = false;
  bool hasAlpha = false;  // 32-bpp colour: SRCCOPY carries the alpha byte
  COLORREF bkColor = 0;   // colour -> mono: this colour becomes white
  POINT delta;
};
void RasterOp(const Target& target, const DeviceContext& dc, RECT area, const BlitSource* source,
              const PatternSource* pattern, DWORD rop);


// Fills every clipped pixel of `area` with one colour (already mapped).
void FillPixels(const Target& target, RECT area, std::uint32_t pixel);
void FillRegionWith(const Target& target, const Region& area, const PatternSource& pattern);

inline int RegionType(const Region& region) {
  if (region.Failed()) return ERROR_REGION;
  if (region.IsEmpty()) return NULLREGION;
  return region.RectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The system colours table, shared by drawing helpers.
COLORREF SysColor(int index);

}  // namespace gdi::detail
