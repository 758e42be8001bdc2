/*
 * Keeps the table of device contexts with the drawing state of each, and resolves a DC to the
 * surface its drawing lands on. A memory DC draws into its selected bitmap, a surface DC into a
 * surface it only points to, and TargetOf hides the difference by giving surface, offset and clip.
 * Pens, brushes and fonts count their selections, whereas a bitmap records the one DC that holds
 * it. SelectObject, DeleteDC and RestoreDC have to keep these records in step.
 */
#include <algorithm>
#include <utility>

#include "platform/gdi/device_contexts.h"
#include "platform/gdi/surface_dc.h"

namespace gdi::detail {

platform::HandleTable<DeviceContext>& Contexts() {
  static platform::HandleTable<DeviceContext> table(0x4);
  return table;
}

DeviceContext* DcOf(HDC hdc) { return Contexts().Find(hdc); }

bool TargetOf(HDC hdc, Target* target) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return false;
  if (dc->memory) {
    auto* bitmap = Find<BitmapObject>(dc->state.bitmap);
    if (!bitmap) return false;
    target->surface = &bitmap->pixels;
    target->bitmap = bitmap;
    target->mono = bitmap->mono();
    target->keepAlpha = bitmap->dib;
    target->deviceOrigin = {0, 0};
    target->clip = Region(RECT{0, 0, bitmap->pixels.width(), bitmap->pixels.height()});
  } else {
    if (!dc->surface) return false;
    target->surface = dc->surface;
    target->bitmap = nullptr;
    target->mono = false;
    target->keepAlpha = false;
    target->deviceOrigin = dc->origin;
    target->clip = dc->visible;
    target->clip.Intersect(RECT{0, 0, dc->surface->width(), dc->surface->height()});
  }
  if (dc->state.clip) {
    // The DC's clip is kept in device coordinates, so a copy is moved; changing the stored one
    // would shift it again at each call.
    Region clip = *dc->state.clip;
    clip.Offset(target->deviceOrigin.x, target->deviceOrigin.y);
    target->clip.Intersect(clip);
  }
  // With the device origin at (100, 50) and the viewport at (10, 0), logical (0, 0) lands on
  // surface (110, 50). The clip above doesn't move with the viewport.
  target->offset = {target->deviceOrigin.x + dc->state.viewport.x, target->deviceOrigin.y + dc->state.viewport.y};
  return true;
}

RECT ToSurface(const Target& target, int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return {left + target.offset.x, top + target.offset.y, right + target.offset.x, bottom + target.offset.y};
}

HBRUSH ResolveBrush(HBRUSH brush) {
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  // The value 6 stands for system colour 5; 0 is outside the range and stays a null brush.
  if (value >= 1 && value <= 31) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

PatternSource::PatternSource(const DeviceContext& dc, const Target& target, HBRUSH brush) {
  mono_ = target.mono;
  auto* object = Find<BrushObject>(ResolveBrush(brush));
  if (!object || object->style == BS_NULL) {
    null_ = true;
    return;
  }
  if (object->style == BS_PATTERN && object->pattern && !object->pattern->empty()) {
    // The shared pointer keeps the pattern alive for as long as this source, even if the brush is
    // deleted meanwhile.
    keep_ = object->pattern;
    pattern_ = keep_.get();
    patternMono_ = object->patternMono;
    // A monochrome pattern has no colours of its own: its zeros take the text colour and its ones
    // the background colour.
    monoZero_ = TargetPixel(target, dc.state.textColor);
    monoOne_ = TargetPixel(target, dc.state.bkColor);
    // The brush origin is in device coordinates.
    originX_ = target.deviceOrigin.x + dc.state.brushOrigin.x;
    originY_ = target.deviceOrigin.y + dc.state.brushOrigin.y;
  } else {
    solid_ = TargetPixel(target, object->color);
  }
}

}  // namespace gdi::detail

using namespace gdi;
using namespace gdi::detail;

namespace {

HDC NewDC(std::unique_ptr<DeviceContext> dc) {
  dc->state.pen = GetStockObject(BLACK_PEN);
  dc->state.brush = GetStockObject(WHITE_BRUSH);
  dc->state.font = GetStockObject(SYSTEM_FONT);
  if (dc->memory) dc->state.bitmap = StockBitmap();
  // Counted like any later selection, because SelectObject and DeleteDC release what these slots
  // hold.
  for (HGDIOBJ held : {dc->state.pen, dc->state.brush, dc->state.font})
    if (GdiObject* object = Objects().Find(held)) ++object->selections;
  return Contexts().Add<HDC>(std::move(dc));
}

// Bitmaps and regions have no slot here, as SelectObject deals with them first. It dereferences
// the result for other kinds, so a new selectable kind needs a case.
HGDIOBJ* SlotFor(DcState& state, Kind kind) {
  switch (kind) {
    case Kind::Pen: return &state.pen;
    case Kind::Brush: return &state.brush;
    case Kind::Font: return &state.font;
    default: return nullptr;
  }
}

}  // namespace

HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !DcOf(hdc)) return nullptr;
  auto dc = std::make_unique<DeviceContext>();
  dc->memory = true;
  return NewDC(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return FALSE;
  // Frees the bitmap for selection into another DC.
  if (auto* bitmap = Find<BitmapObject>(dc->state.bitmap); bitmap && bitmap->selectedInto == hdc)
    bitmap->selectedInto = nullptr;
  // Copied out because dc can't be used after Remove; the objects are released once this DC no
  // longer names them.
  HGDIOBJ held[] = {dc->state.pen, dc->state.brush, dc->state.font};
  Contexts().Remove(hdc);
  for (HGDIOBJ object : held) Release(object);
  return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  DeviceContext* dc = DcOf(hdc);
  GdiObject* object = Objects().Find(handle);
  if (!dc || !object) return nullptr;
  switch (object->kind) {
    // For a region the result is the region type from SelectClipRgn, not a handle to a previous
    // object.
    case Kind::Region:
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(handle))));
    case Kind::Bitmap: {
      if (!dc->memory) return nullptr;
      auto* bitmap = static_cast<BitmapObject*>(object);
      if (bitmap->selectedInto && bitmap->selectedInto != hdc) return nullptr;
      HGDIOBJ previous = dc->state.bitmap;
      // The old mark is cleared before the new one is set, so that reselecting the current bitmap
      // ends with it marked.
      if (auto* old = Find<BitmapObject>(previous); old && old->selectedInto == hdc) old->selectedInto = nullptr;
      // The stock bitmap may sit in any number of DCs.
      if (!bitmap->stock) bitmap->selectedInto = hdc;
      dc->state.bitmap = handle;
      return previous;
    }
    default: {
      HGDIOBJ* slot = SlotFor(dc->state, object->kind);
      HGDIOBJ previous = *slot;
      // Counted before the previous object is released: reselecting a pen held only here takes its
      // count from 1 to 2 and back, never through 0.
      ++object->selections;
      *slot = handle;
      Release(previous);
      return previous;
    }
  }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return nullptr;
  switch (static_cast<int>(type)) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
    default: return nullptr;
  }
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = DcOf(hdc);
  return dc ? dc->state.bkMode : 0;
}

// The top byte is dropped, so a stored colour can't equal CLR_INVALID, the failure result.
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = DcOf(hdc);
  return dc ? std::exchange(dc->state.bkColor, color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = DcOf(hdc);
  return dc ? dc->state.bkColor : CLR_INVALID;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = DcOf(hdc);
  return dc ? std::exchange(dc->state.textColor, color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = DcOf(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.brushOrigin;
  dc->state.brushOrigin = {x, y};
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = {x, y};
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.viewport;
  dc->state.viewport = {x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.viewport;
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  Target target;
  bool have = hdc && TargetOf(hdc, &target);
  // A DC that exists but has nothing to draw on still gets the defaults below.
  if (hdc && !have && !DcOf(hdc)) return 0;
  switch (index) {
    case BITSPIXEL: return have && target.mono ? 1 : 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    // Without a DC the screen is reported at the size the desktop usually has.
    case HORZRES: return have ? target.surface->width() : 1920;
    case VERTRES: return have ? target.surface->height() : 1080;
    default: return 0;
  }
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return 0;
  // No selection is counted for the saved copy, so its objects can be gone by the time RestoreDC
  // runs.
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  // Positive levels count from the first save, negative ones back from the latest: with 3 saved,
  // -1 gives 3 and -3 gives 1. Level 0 is refused.
  int target = level > 0 ? level : depth + level + 1;
  if (level == 0 || target < 1 || target > depth) return FALSE;
  // Copied before resize destroys it; the restored level is dropped together with those above it.
  DcState state = dc->saved[target - 1];
  dc->saved.resize(target - 1);
  // Objects go back through SelectObject, so selections stay counted; one
  // deleted meanwhile is not brought back.
  for (HGDIOBJ object : {state.pen, state.brush, state.font, state.bitmap})
    if (object && Objects().Find(object)) SelectObject(hdc, object);
  dc = DcOf(hdc);
  DcState& now = dc->state;
  // The handles now selected win over the saved ones, since a deleted object or a refused bitmap
  // leaves the current one in place. The rest, such as colours, origins and clip, comes from the
  // saved state.
  state.pen = now.pen;
  state.brush = now.brush;
  state.font = now.font;
  state.bitmap = now.bitmap;
  now = std::move(state);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
  if (DWORD type = gdi::detail::ObjectType(handle)) return type;
  if (auto* dc = gdi::detail::Contexts().Find(handle)) return dc->memory ? OBJ_MEMDC : OBJ_DC;
  return 0;
}

namespace gdi {

// The surface is only pointed to, so it must outlive any drawing through the DC.
HDC CreateSurfaceDC(Surface* surface, POINT origin, const Region& visible) {
  if (!surface) return nullptr;
  auto dc = std::make_unique<DeviceContext>();
  dc->memory = false;
  dc->surface = surface;
  dc->origin = origin;
  dc->visible = visible;
  return NewDC(std::move(dc));
}

void SetSurfaceDCVisible(HDC hdc, POINT origin, const Region& visible) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc || dc->memory) return;
  dc->origin = origin;
  dc->visible = visible;
}

// DCs count as GDI objects, as the platform counts them per process.
std::size_t LiveGdiObjects() { return detail::LiveObjects() + detail::Contexts().LiveCount(); }

}  // namespace gdi
