/*
 * Creates bitmaps from raw device bits, to suit a DC or as a DIB section, and reads their pixels
 * back. Pixels are held in a 32-bpp Surface whatever depth the bitmap reports, so the depth passed
 * to NewBitmap affects how the bitmap is treated later, not how it is stored. The creation
 * functions check sizes before allocating and turn a failed allocation into a null handle.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/device_contexts.h"

using namespace gdi;
using namespace gdi::detail;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) try {
  // A zero size gives the stock 1x1 monochrome bitmap, as on the platform.
  if (width == 0 || height == 0) return StockBitmap();
  if (!SizeAllowed(width, height) || planes != 1) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;
  Surface pixels(width, height);
  if (bits) {
    // At 24 bpp a row of 3 pixels has 9 bytes of data and takes (72 + 15) / 16 * 2 = 10 bytes.
    const auto* bytes = static_cast<const unsigned char*>(bits);
    // Rows of a device bitmap are WORD-aligned.
    std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16 * 2;
    for (int y = 0; y < height; ++y) {
      const unsigned char* row = bytes + stride * y;
      std::uint32_t* out = pixels.Row(y);
      for (int x = 0; x < width; ++x) {
        if (bitsPerPixel == 1) {
          // The leftmost pixel is the high bit: x = 10 reads bit 5 of byte 1. Set bits are stored
          // as white, clear ones as black.
          out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFu : 0u;
        } else if (bitsPerPixel == 24) {
          const unsigned char* p = row + x * 3;
          out[x] = p[0] | (p[1] << 8) | (p[2] << 16);
        } else {
          std::uint32_t value;
          std::memcpy(&value, row + x * 4, 4);
          out[x] = value;
        }
      }
    }
  }
  return NewBitmap(std::move(pixels), static_cast<int>(bitsPerPixel), false);
} catch (const std::bad_alloc&) {
  return nullptr;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) try {
  if (width == 0 || height == 0) return StockBitmap();
  if (!SizeAllowed(width, height)) return nullptr;
  // A NULL DC stands for the screen.
  int bpp = 32;
  if (hdc) {
    Target target;
    if (!TargetOf(hdc, &target)) return nullptr;
    if (target.mono) bpp = 1;
  }
  Surface pixels(width, height);
  return NewBitmap(std::move(pixels), bpp, false);
} catch (const std::bad_alloc&) {
  return nullptr;
}

// Only 32-bpp BI_RGB sections are made: the bits pointer is the surface's own
// memory, which is 32-bpp.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) try {
  // Cleared first, so that the caller sees null after any failure below.
  if (bits) *bits = nullptr;
  if (!info || section || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biBitCount != 32 ||
      header.biCompression != BI_RGB)
    return nullptr;
  // Widened before the sign is dropped, because negating the lowest 32-bit value would overflow.
  long long height = header.biHeight;
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (!SizeAllowed(header.biWidth, height)) return nullptr;
  Surface pixels(header.biWidth, static_cast<int>(height), topDown ? Surface::RowOrder::TopDown : Surface::RowOrder::BottomUp);
  // Must be read before pixels is moved from; handing it out relies on the move keeping the same
  // memory block.
  void* memory = pixels.Memory();
  HBITMAP bitmap = NewBitmap(std::move(pixels), 32, true);
  if (bitmap && bits) *bits = memory;
  return bitmap;
} catch (const std::bad_alloc&) {
  return nullptr;
}

// Only into 32-bpp BI_RGB rows, the one layout the system reads back. Lines
// count in the DIB's own order (from the bottom unless the height is
// negative); a bitmap without an alpha channel gives 0 in its top byte.
int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  auto* bitmap = Find<BitmapObject>(handle);
  if (!bitmap || !info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER& header = info->bmiHeader;
  const int width = bitmap->pixels.width(), height = bitmap->pixels.height();
  // Without a buffer only the header is filled in, with biSizeImage counted in rows padded to 4
  // bytes: 10 pixels at 1 bpp take 4 bytes a row.
  if (!bits) {
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitmap->bitsPerPixel);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(((static_cast<std::size_t>(width) * bitmap->bitsPerPixel + 31) / 32) * 4 *
                                            static_cast<std::size_t>(height));
    return height;
  }
  // The start check also keeps the unsigned height - start below from wrapping round.
  if (header.biBitCount != 32 || header.biCompression != BI_RGB || header.biWidth != width ||
      (header.biHeight != height && header.biHeight != -height) || start >= static_cast<UINT>(height))
    return 0;
  const bool topDown = header.biHeight < 0;
  const bool alpha = bitmap->bitsPerPixel == 32;
  UINT copied = std::min<UINT>(lines, static_cast<UINT>(height) - start);
  auto* out = static_cast<std::uint32_t*>(bits);
  for (UINT i = 0; i < copied; ++i) {
    int y = topDown ? static_cast<int>(start + i) : height - 1 - static_cast<int>(start + i);
    const std::uint32_t* row = bitmap->pixels.Row(y);
    std::uint32_t* line = out + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) line[x] = alpha ? row[x] : row[x] & 0xFFFFFFu;
  }
  return static_cast<int>(copied);
}
