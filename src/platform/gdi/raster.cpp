// Raster operations: the rop's index (bits 16..23) is the truth table over
// pattern, source and destination, bit (P<<2 | S<<1 | D).
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/device_contexts.h"
#include "platform/gdi/fast_paths.h"

namespace gdi::detail {
namespace {

// Compares the truth table's entries for S = 1 with those for S = 0, two bits lower; 0x33 keeps
// the four S = 0 positions. For 0xCC, 0x33 ^ 0xCC is 0xFF, so the source matters; for 0xF0, 0x3C ^
// 0xF0 is 0xCC, which the mask turns to 0.
constexpr bool UsesSource(std::uint8_t index) { return ((index >> 2) ^ index) & 0x33; }
// The same test for the pattern, whose entries lie four bits apart. For 0x5A, 0x05 ^ 0x5A is 0x5F,
// and the mask leaves 0x0F: the pattern is used.
constexpr bool UsesPattern(std::uint8_t index) { return ((index >> 4) ^ index) & 0x0F; }

// Works on all 32 bits at once, alpha byte included, so the caller has to mask the result. The
// cases are short cuts for what the loop would also compute.
inline std::uint32_t Rop3(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (index) {
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x33: return ~s;
    case 0xBB: return ~s | d;
    case 0xF0: return p;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0xAA: return d;
    default: break;
  }
  // Each set bit of the index adds the pixel bits where pattern, source and destination match that
  // entry. Index 0x88 has bits 3 and 7 set: (~p & s & d) | (p & s & d), which is s & d.
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i)
    if ((index >> i) & 1) result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return result;
}

bool& FastPathsFlag() {
  static bool on = true;
  return on;
}

enum class Combine { Copy, And, Or, Xor };

// One row of a source rop that needs no pattern; `keep` masks the alpha byte
// off unless the target keeps it. A mono source picks `zero` or `one`.
template <Combine op, bool monoSource>
void SourceRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t zero, std::uint32_t one,
               std::uint32_t keep) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t v = s[i];
    // Picks without a branch: a non-black source pixel makes the mask all ones and zero ^ zero ^
    // one leaves `one`; a black one makes it 0 and leaves `zero`. The source's alpha byte is
    // ignored.
    if constexpr (monoSource) v = zero ^ ((zero ^ one) & (0u - ((v & 0xFFFFFFu) != 0)));
    if constexpr (op == Combine::And) v &= d[i];
    if constexpr (op == Combine::Or) v |= d[i];
    if constexpr (op == Combine::Xor) v ^= d[i];
    d[i] = v & keep;
  }
}

using RowFn = void (*)(std::uint32_t*, const std::uint32_t*, int, std::uint32_t, std::uint32_t, std::uint32_t);

// Null means that the rop has no row function, and RasterOp then takes its per-pixel loop.
template <bool monoSource>
RowFn RowFor(std::uint8_t index) {
  switch (index) {
    case 0xCC: return SourceRow<Combine::Copy, monoSource>;
    case 0x88: return SourceRow<Combine::And, monoSource>;
    case 0xEE: return SourceRow<Combine::Or, monoSource>;
    case 0x66: return SourceRow<Combine::Xor, monoSource>;
    default: return nullptr;
  }
}

}  // namespace


// `area` is in the target surface's coordinates, and target pixel (x, y) reads source pixel (x +
// delta.x, y + delta.y). Source or pattern may be null when the rop does not depend on it; if it
// does, nothing is drawn.
void RasterOp(const Target& target, const DeviceContext& dc, RECT area, const BlitSource* source,
              const PatternSource* pattern, DWORD rop) {
  const std::uint8_t index = static_cast<std::uint8_t>(rop >> 16);
  const bool usesSource = UsesSource(index);
  const bool usesPattern = UsesPattern(index);
  if (usesPattern && (!pattern || pattern->IsNull())) return;  // a null brush draws nothing
  if (usesSource && (!source || !source->surface)) return;

  // A copy, so that narrowing it leaves the target's own clip as it was.
  Region clip = target.clip;
  clip.Intersect(area);
  if (usesSource) {
    // Source pixels outside the source are not drawn.
    const Surface& from = *source->surface;
    // Solves 0 <= x + delta.x < width for x. With delta.x = 5 and a source 20 wide, target columns
    // -5 up to but not including 15 have a source pixel. The row pointers below rely on this, as
    // they do no bounds checks.
    clip.Intersect(RECT{-source->delta.x, -source->delta.y, from.width() - source->delta.x,
                        from.height() - source->delta.y});
  }
  if (clip.IsEmpty()) return;

  // Monochrome to colour: 0 bits take the destination's text colour, 1 bits
  // its background. Colour to monochrome: the source's background colour
  // becomes white, everything else black.
  const std::uint32_t zeroColor = TargetPixel(target, dc.state.textColor);
  const std::uint32_t oneColor = TargetPixel(target, dc.state.bkColor);
  const std::uint32_t sourceBk = source ? PixelOf(source->bkColor) : 0;
  auto convert = [&](std::uint32_t raw) -> std::uint32_t {
    if (source->mono) return target.mono ? (raw & 0xFFFFFFu) : ((raw & 0xFFFFFFu) ? oneColor : zeroColor);
    if (target.mono) return (raw & 0xFFFFFFu) == sourceBk ? 0xFFFFFFu : 0u;
    return raw;
  };
  // True only when source pixels reach the target unconverted, which is what allows whole rows to
  // be copied.
  const bool plainCopy = usesSource && index == 0xCC && !source->mono && !target.mono;
  // Alpha survives if the target keeps it, or in a straight colour copy from a source that has it.
  // Otherwise the top byte is written as 0.
  const bool keepAlpha = target.keepAlpha || (index == 0xCC && plainCopy && source->hasAlpha);

  Surface& surface = *target.surface;
  const std::uint32_t keep = keepAlpha ? 0xFFFFFFFFu : 0xFFFFFFu;
  // Colour targets with a source-only rop go a row at a time; a colour copy
  // that keeps alpha is a plain memory move.
  if (usesSource && !target.mono && FastPathsOn()) {
    // These rows must give the same pixels as the loop further down, since UseFastPaths only
    // chooses between the two. A change to conversion or masking belongs in both.
    if (RowFn row = source->mono ? RowFor<true>(index) : RowFor<false>(index)) {
      const bool move = plainCopy && keepAlpha;
      const int dx = source->delta.x;
      for (const RECT& r : clip.Rects())
        for (int y = r.top; y < r.bottom; ++y) {
          std::uint32_t* d = surface.Row(y) + r.left;
          const std::uint32_t* s = source->surface->Row(y + source->delta.y) + r.left + dx;
          const int n = r.right - r.left;
          if (move)
            std::memmove(d, s, static_cast<std::size_t>(n) * sizeof *d);
          else
            row(d, s, n, zeroColor, oneColor, keep);
        }
      return;
    }
  }
  for (const RECT& r : clip.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* d = surface.Row(y);
      const std::uint32_t* s = usesSource ? source->surface->Row(y + source->delta.y) : nullptr;
      const int dx = usesSource ? source->delta.x : 0;
      if (plainCopy && keepAlpha) {
        std::copy(s + r.left + dx, s + r.right + dx, d + r.left);
        continue;
      }
      for (int x = r.left; x < r.right; ++x) {
        // A rop that ignores the source gets 0 here; its truth table gives the same result for
        // either source value.
        std::uint32_t sp = s ? convert(s[x + dx]) : 0;
        std::uint32_t pp = usesPattern ? pattern->At(x, y) : 0;
        std::uint32_t result = Rop3(index, pp, sp, d[x]);
        d[x] = result & keep;
      }
    }
  }
}

// Writes the pixel as given, with no mono conversion or alpha mask, so the caller passes it in the
// target's own form.
void FillPixels(const Target& target, RECT area, std::uint32_t pixel) {
  Region clip = target.clip;
  clip.Intersect(area);
  for (const RECT& r : clip.Rects())
    for (int y = r.top; y < r.bottom; ++y) std::fill(target.surface->Row(y) + r.left, target.surface->Row(y) + r.right, pixel);
}

// Like FillPixels, but clipped by a whole region and asking the pattern for each pixel by its
// surface position.
void FillRegionWith(const Target& target, const Region& area, const PatternSource& pattern) {
  if (pattern.IsNull()) return;
  Region clip = target.clip;
  clip.Intersect(area);
  for (const RECT& r : clip.Rects())
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint32_t* d = target.surface->Row(y);
      for (int x = r.left; x < r.right; ++x) d[x] = pattern.At(x, y);
    }
}

}  // namespace gdi::detail

using namespace gdi;
using namespace gdi::detail;

BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int sx, int sy, DWORD rop) try {
  Target target;
  if (!TargetOf(dest, &target)) return FALSE;
  const DeviceContext& dc = *DcOf(dest);
  if (cx <= 0 || cy <= 0) return TRUE;
  RECT area = ToSurface(target, x, y, x + cx, y + cy);
  PatternSource pattern(dc, target, static_cast<HBRUSH>(dc.state.brush));
  // Decided before the source DC is looked up, so a rop that needs no source works whatever
  // `source` is.
  if (!UsesSource(static_cast<std::uint8_t>(rop >> 16))) {
    RasterOp(target, dc, area, nullptr, &pattern, rop);
    return TRUE;
  }
  Target from;
  if (!TargetOf(source, &from)) return FALSE;
  BlitSource blit;
  blit.surface = from.surface;
  blit.mono = from.mono;
  blit.hasAlpha = !from.mono;
  // The source's background colour, not the destination's, decides which pixels turn white in a
  // colour to monochrome copy.
  blit.bkColor = DcOf(source)->state.bkColor;
  // Maps the area's corner to the source's. With sx = 10, no source offset and area.left = 30,
  // delta.x is -20, so target column 30 reads source column 10.
  blit.delta = {sx + from.offset.x - area.left, sy + from.offset.y - area.top};
  Surface copy;
  if (from.surface == target.surface) {
    // Overlapping copies within one surface read the pixels as they were.
    RECT want{area.left + blit.delta.x, area.top + blit.delta.y, area.right + blit.delta.x, area.bottom + blit.delta.y};
    RECT have{std::max<LONG>(want.left, 0), std::max<LONG>(want.top, 0), std::min<LONG>(want.right, from.surface->width()),
              std::min<LONG>(want.bottom, from.surface->height())};
    // No wanted pixel lies inside the surface, so there is nothing to draw and the call still
    // succeeds.
    if (have.left >= have.right || have.top >= have.bottom) return TRUE;
    copy = Surface(have.right - have.left, have.bottom - have.top);
    for (int row = have.top; row < have.bottom; ++row)
      std::copy_n(from.surface->Row(row) + have.left, copy.width(), copy.Row(row - have.top));
    blit.surface = &copy;
    // The copy starts at have's corner, so delta moves by as much. Continuing with delta.x = -20
    // and have.left = 10, it becomes -30, and target column 30 reads column 0 of the copy.
    blit.delta = {blit.delta.x - have.left, blit.delta.y - have.top};
  }
  RasterOp(target, dc, area, &blit, &pattern, rop);
  return TRUE;
} catch (const std::bad_alloc&) {
  return FALSE;
}

BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop) {
  Target target;
  if (!TargetOf(hdc, &target)) return FALSE;
  // There is no source DC here, so a rop that depends on one is refused before anything is drawn.
  if (UsesSource(static_cast<std::uint8_t>(rop >> 16))) return FALSE;
  const DeviceContext& dc = *DcOf(hdc);
  PatternSource pattern(dc, target, static_cast<HBRUSH>(dc.state.brush));
  RasterOp(target, dc, ToSurface(target, x, y, x + cx, y + cy), nullptr, &pattern, rop);
  return TRUE;
}

namespace gdi {
// One switch for the whole process, on by default; RasterOp reads it on each call that has a
// source and a colour target.
void UseFastPaths(bool on) { detail::FastPathsFlag() = on; }
bool FastPathsOn() { return detail::FastPathsFlag(); }
}  // namespace gdi
