// Decoding of BMP, ICO and CUR files into bitmaps and icons. Every length,
// offset and count is checked against the buffer; a bad file gives NULL.
#pragma once

#include <span>

#include "platform/base/win_types.h"

namespace gdi {

// Not asDibSection (what LoadBitmap gives): a 1-bpp black/white file becomes
// a monochrome bitmap, every other depth a 32-bpp device bitmap. asDibSection:
// a DIB section that reports the file's depth (its pixels are 32-bpp).
HBITMAP LoadBmpFile(std::span<const unsigned char> bytes, bool asDibSection);

// The entry closest to cx x cy (both 0: the first entry at its own size),
// scaled to cx x cy when they are given and differ.
HICON LoadIconFile(std::span<const unsigned char> bytes, int cx, int cy, bool cursor);

struct ImageFileInfo {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  POINT hotspot;       // ICO: the centre; CUR: the directory's; BMP: 0,0
  int imageCount = 0;  // directory entries (1 for BMP)
};
// The first image of a BMP, ICO or CUR file, decoded to check it.
bool ReadImageFileInfo(std::span<const unsigned char> bytes, ImageFileInfo* info);

}  // namespace gdi
