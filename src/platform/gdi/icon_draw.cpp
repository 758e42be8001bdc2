/*
 * Draws icons onto device contexts and implements DrawState for icons, bitmaps, text and
 * callbacks. DrawIconEx and DrawStateA reach PaintIcon through DrawIconAt, which moves the point
 * from DC to surface coordinates. PaintIcon has a general per-pixel loop and, for a whole icon at
 * its own size on a colour target, a faster route that paints runs of like pixels cached on the
 * icon. Both routes must give identical pixels, so a change to the blending or mask rules in one
 * has to be made in the other. Disabled pictures go through PaintEmbossed instead.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/device_contexts.h"
#include "platform/gdi/fast_paths.h"
#include "platform/gdi/icon_object.h"

using namespace gdi;
using namespace gdi::detail;

namespace {

// Blends a straight-alpha source over the target, adding 127 so that the division rounds to
// nearest: 255 at alpha 128 over 0 gives (32640 + 127) / 255 = 128. Without keepAlpha the top byte
// comes out as 0.
inline std::uint32_t Blend(std::uint32_t src, std::uint32_t dst, bool keepAlpha) {
  std::uint32_t a = src >> 24;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  if (keepAlpha) out |= (a + ((dst >> 24) * (255 - a) + 127) / 255) << 24;
  return out;
}

constexpr std::uint64_t kLaneLow = 0x00FF00FF00FF00FFull;

// The four bytes of a pixel, one per 16-bit lane.
inline std::uint64_t Spread(std::uint32_t p) {
  // 0xAARRGGBB first parts into 0x0000AARR0000GGBB, then into 0x00AA00RR00GG00BB, leaving each
  // byte eight spare bits for products.
  std::uint64_t v = p;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
  return (v | (v << 8)) & kLaneLow;
}

// Blend's per-pixel sums, s * a + 127 for colour and a * 255 + 127 for alpha
// (so the alpha lane yields a + (da * (255 - a) + 127) / 255).
inline std::uint64_t MixTerm(std::uint32_t src) {
  // Clearing the source's alpha leaves the top lane empty, so a * 255 can be ORed in. The largest
  // lane, 255 * 255 + 127 = 65152, fits 16 bits and cannot carry into its neighbour.
  const std::uint64_t a = src >> 24;
  return (Spread(src & 0xFFFFFFu) * a | (a * 255) << 48) + 0x007F007F007F007Full;
}

// Blend for a precomputed term: every lane stays below 65408, where
// (x + 1 + (x >> 8)) >> 8 equals x / 255.
inline std::uint32_t BlendTerm(std::uint64_t term, std::uint32_t src, std::uint32_t dst) {
  // The term must be MixTerm of this same src. The two weights add up to 255, so a lane's sum
  // stays within 65152.
  std::uint64_t x = Spread(dst) * (255 - (src >> 24)) + term;
  // For a lane of 32767 this is (32767 + 127 + 1) >> 8 = 128, the same as 32767 / 255. The masks
  // drop the bits that the shifts bring in from the next lane up.
  x = ((x + ((x >> 8) & kLaneLow) + 0x0001000100010001ull) >> 8) & kLaneLow;
  // Packs the four lanes back into one pixel, the reverse of Spread.
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
  return static_cast<std::uint32_t>(x | (x >> 16));
}

// With alpha, 0 leaves the screen and 255 covers it; without, a black
// mask covers and a white mask over black colour leaves the screen.
IconRun::Kind KindOf(const IconObject& icon, std::uint32_t color, std::uint32_t mask) {
  if (icon.hasAlpha) {
    const std::uint32_t a = color >> 24;
    return a == 0 ? IconRun::Keep : a == 255 ? IconRun::Cover : IconRun::Mix;
  }
  // Full cover and untouched screen are the two simple cases of mask and colour; pixels that
  // invert the screen, and masks that are neither black nor white, go to Mix.
  if ((mask & 0xFFFFFFu) == 0) return IconRun::Cover;
  if ((mask & 0xFFFFFFu) == 0xFFFFFFu && (color & 0xFFFFFFu) == 0) return IconRun::Keep;
  return IconRun::Mix;
}

// Worked out on the first fast draw and kept with the icon. Code that changes an icon's colour,
// mask or hasAlpha afterwards must reset runs, or old runs are painted.
const IconRuns& RunsOf(IconObject& icon) {
  if (icon.runs) return *icon.runs;
  auto made = std::make_shared<IconRuns>();
  made->rowStart.reserve(static_cast<std::size_t>(icon.height()) + 1);
  for (int y = 0; y < icon.height(); ++y) {
    made->rowStart.push_back(made->runs.size());
    const std::uint32_t* c = icon.color.Row(y);
    const std::uint32_t* m = icon.mask.Row(y);
    for (int x = 0; x < icon.width(); ++x) {
      IconRun::Kind kind = KindOf(icon, c[x], m[x]);
      // The size test comes first: it holds only once this row has a run of its own, so a run
      // never continues from the row above and back() is never called on an empty list.
      if (made->runs.size() > made->rowStart.back() && made->runs.back().kind == kind)
        made->runs.back().end = x + 1;
      else
        made->runs.push_back(IconRun{x, x + 1, kind, static_cast<std::uint32_t>(made->mixes.size())});
      // One term for each blended pixel. The run noted the list's size before its first term went
      // in, so the term for column ix is at mix + ix - begin.
      if (kind == IconRun::Mix && icon.hasAlpha) made->mixes.push_back(MixTerm(c[x]));
    }
  }
  // One entry past the last row, so row y always spans rowStart[y] to rowStart[y + 1].
  made->rowStart.push_back(made->runs.size());
  icon.runs = std::move(made);
  return *icon.runs;
}

// DI_NORMAL at the icon's own size on a colour target, a run at a time; the
// pixels match the per-pixel loop in PaintIcon.
void PaintIconRuns(const Target& target, IconObject& icon, int x, int y, const Region& clip) {
  const IconRuns& runs = RunsOf(icon);
  const bool blend = icon.hasAlpha;
  // Only a blend onto a target that keeps alpha leaves the alpha byte set.
  const bool alphaKept = blend && target.keepAlpha;
  const std::uint32_t coverAlpha = alphaKept ? 0xFF000000u : 0u;
  for (const RECT& r : clip.Rects())
    for (int sy = r.top; sy < r.bottom; ++sy) {
      // Shifted by x so that target, colour and mask share the icon's column as index. The clip
      // was cut to the icon's box, which keeps rows and columns in range.
      std::uint32_t* d = target.surface->Row(sy) + x;
      const std::uint32_t* c = icon.color.Row(sy - y);
      const std::uint32_t* m = icon.mask.Row(sy - y);
      const int left = r.left - x, right = r.right - x;
      const std::size_t last = runs.rowStart[static_cast<std::size_t>(sy - y) + 1];
      for (std::size_t i = runs.rowStart[static_cast<std::size_t>(sy - y)]; i < last; ++i) {
        const IconRun& run = runs.runs[i];
        // The part of the run inside the clip: a run over columns 4 to 10 with a clip of 6 to 8
        // paints 6 and 7.
        const int begin = std::max(run.begin, left), end = std::min(run.end, right);
        if (begin >= end) {
          // Runs lie in column order, so once one starts beyond the clip the rest of the row does
          // too.
          if (run.begin >= right) break;
          continue;
        }
        switch (run.kind) {
          case IconRun::Keep:
            // Even untouched pixels lose their top byte here, since the per-pixel loop writes them
            // back without it.
            if (!alphaKept)
              for (int ix = begin; ix < end; ++ix) d[ix] &= 0xFFFFFFu;
            break;
          case IconRun::Cover:
            for (int ix = begin; ix < end; ++ix) d[ix] = (c[ix] & 0xFFFFFFu) | coverAlpha;
            break;
          case IconRun::Mix:
            if (blend) {
              // When the clip cuts into the run, the terms of the columns skipped on its left are
              // passed over.
              const std::uint64_t* term = runs.mixes.data() + run.mix + (begin - run.begin);
              // BlendTerm always works out an alpha, so it is masked off for targets that do not
              // keep one.
              const std::uint32_t keep = target.keepAlpha ? 0xFFFFFFFFu : 0xFFFFFFu;
              for (int ix = begin; ix < end; ++ix) d[ix] = BlendTerm(*term++, c[ix], d[ix]) & keep;
            } else {
              for (int ix = begin; ix < end; ++ix) d[ix] = ((d[ix] & m[ix]) ^ c[ix]) & 0xFFFFFFu;
            }
            break;
        }
      }
    }
}

// Draws the icon's AND mask and XOR colour (or blends its alpha) at surface
// point (x, y) at size cx x cy.
void PaintIcon(const Target& target, IconObject& icon, int x, int y, int cx, int cy, UINT flags) {
  bool same = cx == icon.width() && cy == icon.height();
  // Alpha counts only when the image is wanted; DI_MASK alone draws the mask even for an icon with
  // alpha.
  bool blend = icon.hasAlpha && (flags & DI_IMAGE);
  if (same && !target.mono && (flags & DI_NORMAL) == DI_NORMAL && FastPathsOn()) {
    Region clip = target.clip;
    // Works on a copy of the clip. Cutting it to the icon's box is what makes the row and column
    // lookups valid.
    clip.Intersect(RECT{x, y, x + cx, y + cy});
    PaintIconRuns(target, icon, x, y, clip);
    return;
  }
  Surface scaledColor, scaledMask;
  const Surface* color = &icon.color;
  const Surface* mask = &icon.mask;
  if (!same) {
    scaledColor = ScaleSurface(icon.color, cx, cy, icon.hasAlpha);
    scaledMask = ScaleSurface(icon.mask, cx, cy, false);
    color = &scaledColor;
    mask = &scaledMask;
  }
  Region clip = target.clip;
  clip.Intersect(RECT{x, y, x + cx, y + cy});
  for (const RECT& r : clip.Rects())
    for (int sy = r.top; sy < r.bottom; ++sy) {
      std::uint32_t* d = target.surface->Row(sy);
      const std::uint32_t* c = color->Row(sy - y);
      const std::uint32_t* m = mask->Row(sy - y);
      for (int sx = r.left; sx < r.right; ++sx) {
        const int ix = sx - x;
        if (blend) {
          std::uint32_t out = Blend(c[ix], d[sx], target.keepAlpha);
          // On a monochrome target the blend is done in full colour first and reduced to the two
          // pixel values afterwards.
          d[sx] = target.mono ? MonoPixelOf(out) : out;
          continue;
        }
        std::uint32_t image = c[ix] & 0xFFFFFFu;
        if (target.mono) image = MonoPixelOf(image);
        std::uint32_t result;
        // A black mask gives the image, a white mask over black leaves the screen, and a white
        // mask over white inverts it.
        if ((flags & DI_NORMAL) == DI_NORMAL)
          result = ((d[sx] & m[ix]) ^ image) & 0xFFFFFFu;
        else if (flags & DI_MASK)
          result = m[ix] & 0xFFFFFFu;
        else
          result = image;
        d[sx] = result;
      }
    }
}

bool DrawIconAt(HDC hdc, int x, int y, IconObject& icon, int cx, int cy, UINT flags) {
  Target target;
  if (!TargetOf(hdc, &target)) return false;
  if (cx <= 0) cx = icon.width();
  if (cy <= 0) cy = icon.height();
  PaintIcon(target, icon, x + target.offset.x, y + target.offset.y, cx, cy, flags);
  return true;
}

// The disabled look: ink drawn once in the highlight colour one pixel down and
// right, then in the shadow colour in place. Ink is a pixel that is opaque
// (alpha at least half) and not near-white (some channel below 0xE0).
void PaintEmbossed(HDC hdc, const Surface& picture, int x, int y) {
  Target target;
  if (!TargetOf(hdc, &target)) return;
  auto ink = [&](int px, int py) {
    std::uint32_t p = picture.Pixel(px, py);
    if ((p >> 24) < 0x80) return false;
    return ((p >> 16) & 0xFF) < 0xE0 || ((p >> 8) & 0xFF) < 0xE0 || (p & 0xFF) < 0xE0;
  };
  // Highlight first, shadow second, so that the shadow wins where the two overlap.
  const std::uint32_t colors[2] = {TargetPixel(target, SysColor(COLOR_3DHILIGHT)),
                                   TargetPixel(target, SysColor(COLOR_3DSHADOW))};
  for (int pass = 0; pass < 2; ++pass) {
    int shift = pass == 0 ? 1 : 0;
    for (int py = 0; py < picture.height(); ++py)
      for (int px = 0; px < picture.width(); ++px) {
        if (!ink(px, py)) continue;
        int sx = x + px + shift + target.offset.x, sy = y + py + shift + target.offset.y;
        if (target.clip.Contains(sx, sy)) target.surface->SetPixel(sx, sy, colors[pass]);
      }
  }
}

// The top-left part of a picture, transparent where it runs past it.
Surface Crop(const Surface& from, int width, int height) {
  Surface out(width, height);
  for (int py = 0; py < std::min(height, from.height()); ++py)
    for (int px = 0; px < std::min(width, from.width()); ++px) out.SetPixel(px, py, from.Pixel(px, py));
  return out;
}

}  // namespace

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT, HBRUSH flicker, UINT flags) try {
  IconObject* icon = Icons().Find(handle);
  if (!icon || !(flags & DI_NORMAL)) return FALSE;
  if (flicker) {
    // Uses the same fallback to the icon's own size as DrawIconAt, so the fill matches the area
    // drawn.
    RECT area{x, y, x + (cx > 0 ? cx : icon->width()), y + (cy > 0 ? cy : icon->height())};
    FillRect(hdc, &area, flicker);
  }
  return DrawIconAt(hdc, x, y, *icon, cx, cy, flags) ? TRUE : FALSE;
} catch (const std::bad_alloc&) {
  return FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DrawStateA(HDC hdc, HBRUSH, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int x, int y, int cx, int cy,
                UINT flags) try {
  DeviceContext* dc = DcOf(hdc);
  if (!dc) return FALSE;
  // The type is a number in the low four bits, with the DSS_ flags above it.
  const UINT type = flags & 0xF;
  const bool disabled = flags & DSS_DISABLED;
  switch (type) {
    case DST_ICON: {
      // The icon keeps its own size: cx and cy bound the disabled image only.
      IconObject* icon = Icons().Find(reinterpret_cast<HICON>(data));
      if (!icon) return FALSE;
      if (!disabled) return DrawIconAt(hdc, x, y, *icon, 0, 0, DI_NORMAL) ? TRUE : FALSE;
      // Flattened to alpha because PaintEmbossed decides by alpha and brightness and knows nothing
      // of masks.
      Surface picture = IconPicture(*icon, icon->width(), icon->height());
      if (cx > 0 || cy > 0) picture = Crop(picture, cx > 0 ? cx : picture.width(), cy > 0 ? cy : picture.height());
      PaintEmbossed(hdc, picture, x, y);
      return TRUE;
    }
    case DST_BITMAP: {
      auto bitmapHandle = reinterpret_cast<HBITMAP>(data);
      auto* bitmap = Find<BitmapObject>(bitmapHandle);
      if (!bitmap) return FALSE;
      if (cx <= 0) cx = bitmap->pixels.width();
      if (cy <= 0) cy = bitmap->pixels.height();
      if (disabled) {
        Surface picture = Crop(bitmap->pixels, cx, cy);
        // A bitmap's top byte is not used as alpha, so it is set to opaque and brightness alone
        // decides what is ink.
        for (int py = 0; py < picture.height(); ++py)
          for (int px = 0; px < picture.width(); ++px) picture.SetPixel(px, py, picture.Pixel(px, py) | 0xFF000000u);
        PaintEmbossed(hdc, picture, x, y);
        return TRUE;
      }
      HDC memory = CreateCompatibleDC(hdc);
      HGDIOBJ previous = SelectObject(memory, bitmapHandle);
      BOOL ok = previous ? BitBlt(hdc, x, y, cx, cy, memory, 0, 0, SRCCOPY) : FALSE;
      // The bitmap has to leave the memory DC before that DC is deleted.
      if (previous) SelectObject(memory, previous);
      DeleteDC(memory);
      return ok;
    }
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      auto text = reinterpret_cast<LPCSTR>(data);
      if (!text) return FALSE;
      // A length of 0 means the text runs to its terminating zero.
      int length = wData ? static_cast<int>(wData) : static_cast<int>(std::strlen(text));
      UINT format = DT_SINGLELINE | DT_NOCLIP | (type == DST_TEXT ? DT_NOPREFIX : 0);
      // With cx and cy of 0 the rectangle is empty; DT_NOCLIP lets the text show all the same.
      RECT rect{x, y, x + cx, y + cy};
      if (!disabled) {
        DrawTextA(hdc, text, length, &rect, format);
        return TRUE;
      }
      // With an opaque background the shadow pass would paint over the highlight drawn just before
      // it. Mode and colour are put back at the end.
      int mode = SetBkMode(hdc, TRANSPARENT);
      COLORREF old = SetTextColor(hdc, SysColor(COLOR_3DHILIGHT));
      RECT shifted{x + 1, y + 1, x + cx + 1, y + cy + 1};
      DrawTextA(hdc, text, length, &shifted, format);
      SetTextColor(hdc, SysColor(COLOR_3DSHADOW));
      DrawTextA(hdc, text, length, &rect, format);
      SetTextColor(hdc, old);
      SetBkMode(hdc, mode);
      return TRUE;
    }
    case DST_COMPLEX: {
      // The callback draws at (0, 0) of a DC moved to (x, y); the disabled
      // look is not applied to it.
      if (!callback) return FALSE;
      // Restoring to this level undoes the moved origin along with whatever state the callback
      // changed in the DC.
      int saved = SaveDC(hdc);
      // Added to the current origin, so nested calls add up: an origin of 5 and an x of 10 put the
      // callback's 0 at 15.
      SetViewportOrgEx(hdc, dc->state.viewport.x + x, dc->state.viewport.y + y, nullptr);
      BOOL ok = callback(hdc, data, wData, cx, cy);
      RestoreDC(hdc, saved);
      return ok;
    }
    default: return FALSE;
  }
} catch (const std::bad_alloc&) {
  return FALSE;
}
