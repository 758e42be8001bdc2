// Checked reading of little-endian file data, and the DIB decoder shared by
// the BMP and ICO loaders. Internal to the graphics layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/gdi/surface.h"

namespace gdi::detail {

using Bytes = std::span<const unsigned char>;

inline bool Fits(Bytes bytes, std::size_t offset, std::size_t length) {
  return offset <= bytes.size() && length <= bytes.size() - offset;
}
inline std::uint32_t U16(Bytes b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
inline std::uint32_t U32(Bytes b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline std::int32_t I32(Bytes b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

// Image files hold artwork: an icon or cursor image is at most 256 x 256 (the
// most an icon directory can name); a bitmap file at most 8192 pixels a side
// and 16 Mi pixels (64 MiB decoded).
inline bool IconImageSizeAllowed(long long width, long long height) {
  return width >= 1 && height >= 1 && width <= 256 && height <= 256;
}
inline bool BitmapFileSizeAllowed(long long width, long long height) {
  return width >= 1 && height >= 1 && width <= 8192 && height <= 8192 && width * height <= (1LL << 24);
}

struct DibImage {
  Surface pixels;           // 0xAARRGGBB; alpha only from 32-bpp data
  int bitsPerPixel = 0;
  bool blackWhite = false;  // 1 bpp with a black and white palette
  std::size_t bitsEnd = 0;  // offset just past the colour bits
};

struct DibRequest {
  std::size_t header = 0;          // offset of the info header
  std::size_t bits = 0;            // offset of the colour bits; 0: right after the colour table
  bool icon = false;               // height counts XOR and AND parts; always bottom-up
  Surface::RowOrder order = Surface::RowOrder::TopDown;
};

// Reads the info header only: size and depth, checked.
bool ReadDibHeader(Bytes bytes, const DibRequest& request, int* width, int* height, int* bitsPerPixel,
                   bool* topDown);
bool DecodeDib(Bytes bytes, const DibRequest& request, DibImage* out);

bool IsBmp(Bytes bytes);
// keepRowOrder: bottom-up files give bottom-up surfaces (DIB sections).
bool DecodeBmp(Bytes bytes, bool keepRowOrder, DibImage* image);

struct IconEntry {
  int width = 0;
  int height = 0;
  int bitCount = 0;  // icons only
  POINT hotspot;     // cursors only
  std::size_t offset = 0;
  std::size_t size = 0;
};
struct IconDirectory {
  bool cursor = false;
  std::vector<IconEntry> entries;
};
bool ReadIconDirectory(Bytes bytes, IconDirectory* directory);

struct IconBits {
  Surface color;  // top-down, straight alpha
  Surface mask;   // 0xFFFFFF where the screen stays
  bool hasAlpha = false;
  int bitsPerPixel = 0;
};
// One directory entry: a DIB (XOR bits then AND mask) or a PNG.
bool DecodeIconEntry(Bytes bytes, const IconEntry& entry, IconBits* out);

}  // namespace gdi::detail
