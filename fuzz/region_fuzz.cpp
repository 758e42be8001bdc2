// RegionFromMaskBitmap on arbitrary bitmaps, checked pixel by pixel against
// the rule it implements. An input starting with "BM" is a BMP file; any
// other input is
//   byte 0-1  width - 1 (0..255), byte 2 height - 1 (0..63),
//   byte 3    bit 0: 32 bpp (else 1 bpp), bit 1: a DIB section, bit 2: top-down,
//             bit 3: the default colours (else bytes 4-9 give them),
//   byte 4-9  transparent colour and tolerance (R, G, B each),
//   the rest  the pixels, rows as the bitmap keeps them, zero-padded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "controls/region_from_mask.h"
#include "framework/afx_temp_maps.h"
#include "fuzz/live_objects.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image_files.h"

namespace {

// The defaults are black with a tolerance of 16 per channel, so channels from 0 to 16 count as
// transparent. CheckRegion compares the one-argument call against these values.
struct Colours {
  COLORREF transparent = RGB(0, 0, 0);
  COLORREF tolerance = 0x101010;
};

// The tolerance reaches upwards only and stops at 255. With low 250 and tolerance 16 the range is
// 250 to 255, and 249 is outside.
bool Inside(unsigned value, unsigned low, unsigned tolerance) {
  const unsigned high = low + tolerance > 255 ? 255 : low + tolerance;
  return value >= low && value <= high;
}

// Pixels hold red in bits 16 to 23, while a COLORREF holds it in the low byte, so each side is
// unpacked in its own way. All three channels must be in range for a pixel to be transparent: by
// default 0x101010 is, and 0x111010 is opaque. The top byte is ignored.
bool Opaque(std::uint32_t pixel, const Colours& c) {
  const unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return !(Inside(r, GetRValue(c.transparent), GetRValue(c.tolerance)) &&
           Inside(g, GetGValue(c.transparent), GetGValue(c.tolerance)) &&
           Inside(b, GetBValue(c.transparent), GetBValue(c.tolerance)));
}

// The caller keeps ownership of the mask. With `defaults` set, `c` must hold the default colours,
// because the call under test then does not receive it.
void CheckRegion(HBITMAP mask, const Colours& c, bool defaults) {
  const fuzz::LiveObjects before;
  CRgn* made = defaults ? RegionFromMaskBitmap(mask) : RegionFromMaskBitmap(mask, c.transparent, c.tolerance);
  if (!made) fuzz::Fail("no region for a valid bitmap");
  HRGN region = static_cast<HRGN>(*made);
  const gdi::Surface* pixels = gdi::BitmapPixels(mask);
  bool any = false;
  for (int y = 0; y < pixels->height(); ++y)
    for (int x = 0; x < pixels->width(); ++x) {
      const bool opaque = Opaque(pixels->Pixel(x, y), c);
      any |= opaque;
      // Compared for equality, so a pixel missing from the region fails just as an extra one does.
      if (opaque != static_cast<bool>(PtInRegion(region, x, y))) {
        std::fprintf(stderr, "pixel %d,%d (0x%08x) of %dx%d: %s\n", x, y, pixels->Pixel(x, y), pixels->width(),
                     pixels->height(), opaque ? "opaque but outside the region" : "transparent but inside the region");
        fuzz::Fail("the region disagrees with the mask");
      }
    }
  RECT box{};
  const int kind = GetRgnBox(region, &box);
  // An empty mask must still yield a region object, since a null result has already failed above.
  if (!any && kind != NULLREGION) fuzz::Fail("a fully transparent mask gives a non-empty region");
  // The pixel loop asks only about points within the bitmap, so the box is what catches a region
  // that spills over. Right and bottom are exclusive and may equal the width and height.
  if (any && (box.left < 0 || box.top < 0 || box.right > pixels->width() || box.bottom > pixels->height()))
    fuzz::Fail("the region reaches outside the bitmap");
  // Deleted before the counts are compared, or the region itself would show up as a leak.
  DeleteObject(region);
  AfxUnlockTempMaps();
  before.ExpectUnchanged("RegionFromMaskBitmap");
}

// Returns a bitmap the caller must delete, or null when the four header bytes are not all there.
HBITMAP MakeBitmap(std::span<const std::uint8_t> in, Colours* colours, bool* defaults) {
  if (in.size() < 4) return nullptr;
  // Adding 1 keeps the width from 1 to 256. Bytes 3 and 1 give 259, then 3 after the modulo, and
  // so a width of 4.
  const int width = (in[0] | (in[1] << 8)) % 256 + 1;
  const int height = in[2] % 64 + 1;
  const bool deep = in[3] & 1, section = in[3] & 2, topDown = in[3] & 4;
  *defaults = in[3] & 8;
  std::span<const std::uint8_t> rest = in.subspan(4);
  // With fewer than six bytes left the colours keep their defaults and those bytes serve as
  // pixels.
  if (!*defaults && rest.size() >= 6) {
    colours->transparent = RGB(rest[0], rest[1], rest[2]);
    colours->tolerance = RGB(rest[3], rest[4], rest[5]);
    rest = rest.subspan(6);
  }
  // A 1 bpp input goes to CreateBitmap below even when its section bit is set.
  if (deep && section) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = topDown ? -height : height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!b || !bits) fuzz::Fail("CreateDIBSection refused a small bitmap");
    // Rows of 32 bpp need no padding, so the size is simply width times height times 4.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::memcpy(bits, rest.data(), std::min(bytes, rest.size()));
    return b;
  }
  const int bpp = deep ? 32 : 1;
  // CreateBitmap takes rows padded to 16 bits: 17 pixels at 1 bpp make (17 + 15) / 16 * 2 = 4
  // bytes, 16 pixels make 2.
  const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(stride * static_cast<std::size_t>(height), 0);
  std::memcpy(bits.data(), rest.data(), std::min(bits.size(), rest.size()));
  HBITMAP b = CreateBitmap(width, height, 1, bpp, bits.data());
  if (!b) fuzz::Fail("CreateBitmap refused a small bitmap");
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> in(data, size);
  const fuzz::LiveObjects before;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
    for (bool asDibSection : {false, true}) {
      HBITMAP b = gdi::LoadBmpFile(in, asDibSection);
      if (!b) continue;
      // Far beyond the launcher's artwork, the pixel-by-pixel check would take seconds.
      BITMAP bm{};
      GetObjectA(b, sizeof bm, &bm);
      // The product is taken in 64 bits so that large dimensions cannot overflow an int. A bitmap
      // of 2048x1024 is exactly at the limit and is still checked.
      if (static_cast<long long>(bm.bmWidth) * bm.bmHeight <= 1 << 21) CheckRegion(b, Colours{}, true);
      DeleteObject(b);
    }
  } else {
    Colours colours;
    bool defaults = true;
    if (HBITMAP b = MakeBitmap(in, &colours, &defaults)) {
      CheckRegion(b, colours, defaults);
      DeleteObject(b);
    }
  }
  // CheckRegion compares its own counts around the region; this comparison covers the bitmaps made
  // here.
  before.ExpectUnchanged("the input's bitmaps");
  return 0;
}
