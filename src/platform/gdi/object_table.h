// The objects behind GDI handles and the tables that own them. Internal to
// the graphics layer.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/handle_table.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace gdi::detail {

enum class Kind { Bitmap, Brush, Pen, Font, Region };

struct GdiObject {
  explicit GdiObject(Kind k) : kind(k) {}
  virtual ~GdiObject() = default;
  Kind kind;
  bool stock = false;
  int selections = 0;          // DCs (pens, brushes, fonts) that hold it now
  bool deletePending = false;  // deleted while selected: goes when deselected
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(Kind::Bitmap) {}
  Surface pixels;
  int bitsPerPixel = 32;  // what GetObject reports; pixels are always 32-bpp
  bool dib = false;       // a DIB section: alpha kept, bmBits given
  HDC selectedInto = nullptr;
  bool mono() const { return bitsPerPixel == 1 && !dib; }
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  std::shared_ptr<const Surface> pattern;  // a copy of the pattern bitmap
  bool patternMono = false;                // 0 bits take the text colour, 1 bits the background
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(Kind::Font) {}
  ~FontObject() override;
  LOGFONTA logfont;
  PangoFontDescription* description = nullptr;
  // Measured once on first use.
  bool measured = false;
  int ascent = 0;
  int descent = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(Kind::Region) {}
  Region value;
};

platform::HandleTable<GdiObject>& Objects();

template <typename T>
constexpr Kind KindOf();
template <>
constexpr Kind KindOf<BitmapObject>() { return Kind::Bitmap; }
template <>
constexpr Kind KindOf<BrushObject>() { return Kind::Brush; }
template <>
constexpr Kind KindOf<PenObject>() { return Kind::Pen; }
template <>
constexpr Kind KindOf<FontObject>() { return Kind::Font; }
template <>
constexpr Kind KindOf<RegionObject>() { return Kind::Region; }

template <typename T>
T* Find(const void* handle) {
  GdiObject* object = Objects().Find(handle);
  if (!object || object->kind != KindOf<T>()) return nullptr;
  return static_cast<T*>(object);
}

template <typename Handle>
Handle AddObject(std::unique_ptr<GdiObject> object) {
  return Objects().Add<Handle>(std::move(object));
}

// Stock objects are counted apart: the platform does not count them.
template <typename Handle>
Handle AddStockObject(std::unique_ptr<GdiObject> object);
// The 1x1 monochrome bitmap that a new memory DC holds.
HBITMAP StockBitmap();

// OBJ_BITMAP, OBJ_BRUSH and the like for an object's handle; 0 for any other
// handle (DCs live in their own table).
DWORD ObjectType(HGDIOBJ handle);
// Objects made by callers: stock objects are not counted.
std::size_t LiveObjects();

// A selection ends; a pending deletion then happens.
void Release(HGDIOBJ handle);

HBITMAP NewBitmap(Surface pixels, int bitsPerPixel, bool dib);
HBRUSH NewSolidBrush(COLORREF color, bool stock);
// Fonts come from the text engine; `fixedPitch` picks the monospace family.
std::unique_ptr<FontObject> MakeFont(const LOGFONTA& logfont);
LOGFONTA StockLogFont(bool fixedPitch);

// Pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
constexpr std::uint32_t PixelOf(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}
constexpr COLORREF ColorOf(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
// The nearer of black and white, as a colour lands on a 1-bpp bitmap.
constexpr std::uint32_t MonoPixelOf(std::uint32_t p) {
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  int toBlack = r * r + g * g + b * b;
  int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
  return toWhite < toBlack ? 0xFFFFFFu : 0u;
}

// Size limits for anything created from numbers a caller or a file gives.
inline constexpr int kMaxDimension = 16384;
inline constexpr long long kMaxPixels = 1LL << 26;
inline bool SizeAllowed(long long width, long long height) {
  return width >= 1 && height >= 1 && width <= kMaxDimension && height <= kMaxDimension &&
         width * height <= kMaxPixels;
}

}  // namespace gdi::detail
