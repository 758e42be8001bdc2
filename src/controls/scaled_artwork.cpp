/*
 * Makes enlarged copies of GDI bitmaps, icons and regions by repeating pixels a whole number of
 * times. Bitmaps and icons are first read into a plain 32-bit array and then written out as a DIB
 * section or, for an icon's mask, as a monochrome bitmap. Regions need no pixels: the coordinates
 * of their rectangles are multiplied. Sources are left unchanged.
 */
#include "controls/scaled_artwork.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rows;  // top row first, 0xAARRGGBB
};

BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height means rows run from the top down. At 32 bits per pixel rows need no padding
  // either, so pixel (x, y) is simply at y * width + x.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

bool ReadPixels(HBITMAP bitmap, Pixels* out) {
  BITMAP bm{};
  // GetObject returns the number of bytes it filled in, so a handle that is not a bitmap fails the
  // comparison.
  if (!bitmap || ::GetObjectA(bitmap, sizeof bm, &bm) != sizeof bm || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  out->width = bm.bmWidth;
  out->height = bm.bmHeight;
  out->rows.assign(static_cast<std::size_t>(bm.bmWidth) * static_cast<std::size_t>(bm.bmHeight), 0);
  BITMAPINFO info = TopDown32(bm.bmWidth, bm.bmHeight);
  HDC screen = ::GetDC(nullptr);
  int lines = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), out->rows.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  // A partial read counts as a failure, since the remaining rows would be zeros.
  return lines == bm.bmHeight;
}

// factor x factor of each pixel, row by row.
void Replicate(const Pixels& in, int factor, std::uint32_t* out) {
  const std::size_t width = static_cast<std::size_t>(in.width) * static_cast<std::size_t>(factor);
  for (int y = 0; y < in.height; ++y) {
    std::uint32_t* first = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(factor) * width;
    const std::uint32_t* row = in.rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(in.width);
    for (int x = 0; x < in.width; ++x)
      for (int i = 0; i < factor; ++i) first[static_cast<std::size_t>(x) * static_cast<std::size_t>(factor) + i] = row[x];
    // Only the first output row is built pixel by pixel; the other factor - 1 are copies of it.
    // With width 2 and factor 3 a row is 6 pixels, and input row 1 starts at output pixel 1 * 3 *
    // 6 = 18.
    for (int i = 1; i < factor; ++i) std::memcpy(first + width * static_cast<std::size_t>(i), first, width * sizeof *first);
  }
}

// A 32-bpp section holding `in` at `factor`.
HBITMAP SectionOf(const Pixels& in, int factor) {
  BITMAPINFO info = TopDown32(in.width * factor, in.height * factor);
  void* bits = nullptr;
  HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) {
    if (section) ::DeleteObject(section);
    return nullptr;
  }
  Replicate(in, factor, static_cast<std::uint32_t*>(bits));
  return section;
}

// A monochrome bitmap: 1 where the mask is white (the screen stays).
HBITMAP MonochromeOf(const Pixels& in, int factor) {
  const int width = in.width * factor, height = in.height * factor;
  // CreateBitmap expects each row to fill whole 16-bit words: a width of 17 takes (17 + 15) / 16 *
  // 2 = 4 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) + 15) / 16 * 2;  // WORD-aligned rows
  std::vector<unsigned char> bits(stride * static_cast<std::size_t>(height), 0);
  // The leftmost pixel is the highest bit, so x = 10 sets 0x80 >> 2 = 0x20 in byte 1. The mask
  // 0xFFFFFF leaves out the top byte, and any colour but black sets the bit.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (in.rows[static_cast<std::size_t>(y / factor) * static_cast<std::size_t>(in.width) +
                  static_cast<std::size_t>(x / factor)] &
          0xFFFFFFu)
        bits[stride * static_cast<std::size_t>(y) + static_cast<std::size_t>(x >> 3)] |=
            static_cast<unsigned char>(0x80 >> (x & 7));
  return ::CreateBitmap(width, height, 1, 1, bits.data());
}

}  // namespace

HBITMAP ScaledBitmap(HBITMAP bitmap, int factor) {
  Pixels pixels;
  if (factor < 1 || !ReadPixels(bitmap, &pixels)) return nullptr;
  return SectionOf(pixels, factor);
}

HICON ScaledIcon(HICON icon, int factor) {
  ICONINFO info{};
  if (factor < 1 || !icon || !::GetIconInfo(icon, &info)) return nullptr;
  HICON scaled = nullptr;
  Pixels color, mask;
  // A monochrome icon keeps its colour in the mask's lower half: not ours.
  if (info.hbmColor && ReadPixels(info.hbmColor, &color) && ReadPixels(info.hbmMask, &mask) &&
      mask.width == color.width && mask.height == color.height) {
    ICONINFO made{};
    made.fIcon = info.fIcon;
    // The hot spot grows with the image to stay on the same spot of it: 16 becomes 32 at a factor
    // of 2.
    made.xHotspot = info.xHotspot * static_cast<DWORD>(factor);
    made.yHotspot = info.yHotspot * static_cast<DWORD>(factor);
    made.hbmColor = SectionOf(color, factor);
    made.hbmMask = MonochromeOf(mask, factor);
    if (made.hbmColor && made.hbmMask) scaled = ::CreateIconIndirect(&made);
    // CreateIconIndirect copies both bitmaps, so these are deleted whether or not it succeeded.
    if (made.hbmColor) ::DeleteObject(made.hbmColor);
    if (made.hbmMask) ::DeleteObject(made.hbmMask);
  }
  // GetIconInfo made these bitmaps for the caller; they are freed also when the icon was refused
  // above.
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  return scaled;
}

HRGN ScaledRegion(HRGN region, int factor) {
  if (factor < 1 || !region) return nullptr;
  // With no buffer the call returns the size needed.
  DWORD bytes = ::GetRegionData(region, 0, nullptr);
  if (bytes < sizeof(RGNDATAHEADER)) return nullptr;
  std::vector<unsigned char> data(bytes);
  auto* header = reinterpret_cast<RGNDATA*>(data.data());
  if (::GetRegionData(region, bytes, header) != bytes) return nullptr;
  auto* rects = reinterpret_cast<RECT*>(header->Buffer);
  // Edges are scaled, not sizes, so rectangles that touch still touch: left 1 and right 3 become 2
  // and 6 at a factor of 2.
  for (DWORD i = 0; i < header->rdh.nCount; ++i) {
    rects[i].left *= factor;
    rects[i].top *= factor;
    rects[i].right *= factor;
    rects[i].bottom *= factor;
  }
  RECT& bound = header->rdh.rcBound;
  bound = {bound.left * factor, bound.top * factor, bound.right * factor, bound.bottom * factor};
  return ::ExtCreateRegion(nullptr, bytes, header);
}
