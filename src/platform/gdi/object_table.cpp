/*
 * Keeps bitmaps, brushes, pens, fonts and regions behind handles in one table, and answers the
 * calls that create, query and delete them. Creators build an object in a unique_ptr and hand it
 * to the table, which owns it from then on; lookups check the kind before they cast. Stock objects
 * are made on first request, flagged so that deletion leaves them alone, and tallied so that the
 * live count can leave them out. A pen, brush or font deleted while selected is only marked, and
 * the Release that ends its last selection removes it; a selected bitmap refuses deletion instead.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/gdi/object_table.h"
#include "platform/gdi/surface_dc.h"

namespace gdi::detail {
namespace {

// Raised by AddStockObject and never lowered, which stays correct only while no stock object
// leaves the table.
std::size_t& StockCount() {
  static std::size_t count = 0;
  return count;
}

std::unique_ptr<BrushObject> MakeBrush(UINT style, COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  brush->style = style;
  brush->color = color;
  return brush;
}

std::unique_ptr<PenObject> MakePen(int style, COLORREF color) {
  auto pen = std::make_unique<PenObject>();
  pen->style = style;
  pen->color = color;
  return pen;
}

// Each call adds a new object to the table, so GetStockObject has to keep the result. An index
// without a case gives null.
HGDIOBJ MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return AddStockObject<HBRUSH>(MakeBrush(BS_SOLID, RGB(255, 255, 255)));
    case LTGRAY_BRUSH: return AddStockObject<HBRUSH>(MakeBrush(BS_SOLID, RGB(192, 192, 192)));
    case GRAY_BRUSH: return AddStockObject<HBRUSH>(MakeBrush(BS_SOLID, RGB(128, 128, 128)));
    case DKGRAY_BRUSH: return AddStockObject<HBRUSH>(MakeBrush(BS_SOLID, RGB(64, 64, 64)));
    case BLACK_BRUSH: return AddStockObject<HBRUSH>(MakeBrush(BS_SOLID, RGB(0, 0, 0)));
    case NULL_BRUSH: return AddStockObject<HBRUSH>(MakeBrush(BS_NULL, 0));
    case WHITE_PEN: return AddStockObject<HPEN>(MakePen(PS_SOLID, RGB(255, 255, 255)));
    case BLACK_PEN: return AddStockObject<HPEN>(MakePen(PS_SOLID, RGB(0, 0, 0)));
    case NULL_PEN: return AddStockObject<HPEN>(MakePen(PS_NULL, 0));
    // OEM_FIXED_FONT, ANSI_FIXED_FONT and SYSTEM_FIXED_FONT are monospace.
    case 10: case 11: case 16: return AddStockObject<HFONT>(MakeFont(StockLogFont(true)));
    case 12: case SYSTEM_FONT: case 14: case DEFAULT_GUI_FONT:
      return AddStockObject<HFONT>(MakeFont(StockLogFont(false)));
    // The DC brush and pen keep their default colours: nothing here changes them.
    case DC_BRUSH: return AddStockObject<HBRUSH>(MakeBrush(BS_SOLID, RGB(255, 255, 255)));
    case DC_PEN: return AddStockObject<HPEN>(MakePen(PS_SOLID, RGB(0, 0, 0)));
    default: return nullptr;
  }
}

}  // namespace

// A function-local static, built on the first call, so its users do not depend on the order in
// which files are initialised.
platform::HandleTable<GdiObject>& Objects() {
  static platform::HandleTable<GdiObject> table(0x3);
  return table;
}

template <typename Handle>
Handle AddStockObject(std::unique_ptr<GdiObject> object) {
  if (!object) return nullptr;
  // The flag makes DeleteObject return before it can mark or remove the object, so the handle
  // stays valid for whoever holds it.
  object->stock = true;
  ++StockCount();
  return Objects().Add<Handle>(std::move(object));
}
// The template's body is in this file alone: a handle type that other files add as stock needs its
// own line here, or the use compiles but does not link.
template HBRUSH AddStockObject<HBRUSH>(std::unique_ptr<GdiObject>);
template HPEN AddStockObject<HPEN>(std::unique_ptr<GdiObject>);
template HFONT AddStockObject<HFONT>(std::unique_ptr<GdiObject>);
template HBITMAP AddStockObject<HBITMAP>(std::unique_ptr<GdiObject>);

HBITMAP StockBitmap() {
  // The initialiser runs once, so all callers share one handle. Depth 1 without the dib flag is
  // what makes mono() true for it.
  static HBITMAP bitmap = [] {
    auto object = std::make_unique<BitmapObject>();
    object->pixels = Surface(1, 1);
    object->bitsPerPixel = 1;
    return AddStockObject<HBITMAP>(std::move(object));
  }();
  return bitmap;
}

// Bitmaps are skipped because selectedInto tracks them, not the count. A pen held by two DCs and
// then deleted has selections 2 and deletePending set: the first Release leaves 1 and keeps it,
// the second reaches 0 and removes it.
void Release(HGDIOBJ handle) {
  GdiObject* object = Objects().Find(handle);
  if (!object || object->kind == Kind::Bitmap) return;
  if (object->selections > 0) --object->selections;
  if (object->deletePending && object->selections == 0) Objects().Remove(handle);
}

HBITMAP NewBitmap(Surface pixels, int bitsPerPixel, bool dib) {
  auto object = std::make_unique<BitmapObject>();
  object->pixels = std::move(pixels);
  object->bitsPerPixel = bitsPerPixel;
  object->dib = dib;
  return AddObject<HBITMAP>(std::move(object));
}

HBRUSH NewSolidBrush(COLORREF color, bool stock) {
  // The mask drops the top byte of the COLORREF, leaving only the three colour channels.
  auto brush = MakeBrush(BS_SOLID, color & 0xFFFFFF);
  return stock ? AddStockObject<HBRUSH>(std::move(brush)) : AddObject<HBRUSH>(std::move(brush));
}

DWORD ObjectType(HGDIOBJ handle) {
  GdiObject* object = Objects().Find(handle);
  if (!object) return 0;
  switch (object->kind) {
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Pen: return OBJ_PEN;
    case Kind::Font: return OBJ_FONT;
    case Kind::Region: return OBJ_REGION;
  }
  return 0;
}

// With 12 entries in the table, 5 of them stock, this gives 7. An object whose deletion is pending
// still counts, since it is still in the table.
std::size_t LiveObjects() { return Objects().LiveCount() - StockCount(); }

}  // namespace gdi::detail

using namespace gdi;
using namespace gdi::detail;

HGDIOBJ GetStockObject(int index) {
  static std::array<HGDIOBJ, 20> stock{};
  if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
  // A null from MakeStock is not remembered as an answer: such an index simply goes through the
  // switch again on the next call.
  if (!stock[index]) stock[index] = MakeStock(index);
  return stock[index];
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = Objects().Find(handle);
  if (!object) return FALSE;
  if (object->stock) return TRUE;
  if (object->kind == Kind::Bitmap) {
    // A bitmap selected into a DC cannot be deleted.
    if (static_cast<BitmapObject*>(object)->selectedInto) return FALSE;
  } else if (object->selections > 0) {
    // Pens, brushes and fonts go when the last DC lets them go.
    object->deletePending = true;
    // The caller sees success, yet the handle still resolves until Release drops the last
    // selection, so the DCs that hold it can go on drawing.
    return TRUE;
  }
  Objects().Remove(handle);
  return TRUE;
}

namespace {

// A null buffer asks for the size needed. A buffer that is too small gets nothing and the result
// is 0; a larger one is filled only up to the record's size.
template <typename Record>
int CopyOut(const Record& record, int size, LPVOID buffer) {
  if (!buffer) return static_cast<int>(sizeof(Record));
  if (size < static_cast<int>(sizeof(Record))) return 0;
  std::memcpy(buffer, &record, sizeof(Record));
  return static_cast<int>(sizeof(Record));
}

}  // namespace

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
  GdiObject* object = Objects().Find(handle);
  if (!object) return 0;
  // A size of 0 becomes a size query, even when a buffer is given.
  if (size == 0) buffer = nullptr;
  switch (object->kind) {
    case Kind::Bitmap: {
      auto* bitmap = static_cast<BitmapObject*>(object);
      BITMAP record;
      record.bmType = 0;
      record.bmWidth = bitmap->pixels.width();
      record.bmHeight = bitmap->pixels.height();
      // Row bytes follow from the reported depth. Ten pixels at 1 bpp are 10 bits: (10 + 31) / 32
      // * 4 gives 4 bytes for a DIB, (10 + 15) / 16 * 2 gives 2 for a device bitmap.
      long bits = static_cast<long>(record.bmWidth) * bitmap->bitsPerPixel;
      // DIB rows are DWORD-aligned, device bitmap rows WORD-aligned.
      record.bmWidthBytes = bitmap->dib ? static_cast<LONG>((bits + 31) / 32 * 4) : static_cast<LONG>((bits + 15) / 16 * 2);
      record.bmPlanes = 1;
      record.bmBitsPixel = static_cast<WORD>(bitmap->bitsPerPixel);
      record.bmBits = bitmap->dib ? bitmap->pixels.Memory() : nullptr;
      return CopyOut(record, size, buffer);
    }
    case Kind::Brush: {
      auto* brush = static_cast<BrushObject*>(object);
      LOGBRUSH record;
      record.lbStyle = brush->style;
      record.lbColor = brush->style == BS_SOLID ? brush->color : 0;
      return CopyOut(record, size, buffer);
    }
    case Kind::Pen: {
      auto* pen = static_cast<PenObject*>(object);
      LOGPEN record;
      record.lopnStyle = static_cast<UINT>(pen->style);
      record.lopnWidth = {pen->width, 0};
      record.lopnColor = pen->color;
      return CopyOut(record, size, buffer);
    }
    case Kind::Font: return CopyOut(static_cast<FontObject*>(object)->logfont, size, buffer);
    case Kind::Region: return 0;
  }
  return 0;
}

HBRUSH CreateSolidBrush(COLORREF color) { return NewSolidBrush(color, false); }

HBRUSH CreatePatternBrush(HBITMAP bitmap) try {
  auto* source = Find<BitmapObject>(bitmap);
  if (!source || source->pixels.empty()) return nullptr;
  // The brush keeps its own copy: the caller may delete the bitmap.
  auto copy = std::make_shared<Surface>(source->pixels.width(), source->pixels.height());
  for (int y = 0; y < copy->height(); ++y)
    std::copy_n(source->pixels.Row(y), copy->width(), copy->Row(y));
  // The pattern is complete before the brush takes it, and is shared as const from here on.
  auto brush = std::make_unique<BrushObject>();
  brush->style = BS_PATTERN;
  brush->pattern = std::move(copy);
  brush->patternMono = source->bitsPerPixel == 1;
  return AddObject<HBRUSH>(std::move(brush));
} catch (const std::bad_alloc&) {
  return nullptr;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // Styles other than solid, dotted and null are drawn solid. A negative width becomes 0 below.
  if (style != PS_SOLID && style != PS_DOT && style != PS_NULL) style = PS_SOLID;
  auto pen = std::make_unique<PenObject>();
  pen->style = style;
  pen->width = std::max(width, 0);
  pen->color = color & 0xFFFFFF;
  return AddObject<HPEN>(std::move(pen));
}

namespace gdi {

// The pointer leads into the table's own object, so it must not be used after the region's handle
// is deleted.
const Region* RegionOf(HRGN region) {
  auto* object = Find<RegionObject>(region);
  return object ? &object->value : nullptr;
}

HRGN CreateRegionHandle(Region value) {
  if (value.Failed()) return nullptr;  // as the platform, when it runs out of memory
  auto object = std::make_unique<RegionObject>();
  object->value = std::move(value);
  return AddObject<HRGN>(std::move(object));
}

const Surface* BitmapPixels(HBITMAP bitmap) {
  auto* object = Find<BitmapObject>(bitmap);
  return object ? &object->pixels : nullptr;
}

int BitmapBitsPerPixel(HBITMAP bitmap) {
  auto* object = Find<BitmapObject>(bitmap);
  return object ? object->bitsPerPixel : 0;
}

HBITMAP CreateBitmapFromSurface(Surface pixels, int bitsPerPixel) {
  // An empty surface never becomes a handle. The bitmap made here is not a DIB, so GetObjectA
  // reports no bits pointer for it.
  if (pixels.empty()) return nullptr;
  return NewBitmap(std::move(pixels), bitsPerPixel, false);
}

}  // namespace gdi
