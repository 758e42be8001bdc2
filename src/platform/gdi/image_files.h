// Decoding of BMP, ICO and CUR files into bitmaps and icons. Every length,
// offset and count is checked against the buffer; a bad file gives NULL.
#pragma once

#include <memory>
#include <span>

#include "platform/base/win_types.h"

namespace gdi {

namespace detail {
struct DibImage;
}

// Not asDibSection (what LoadBitmap gives): a 1-bpp black/white file becomes
// a monochrome bitmap, every other depth a 32-bpp device bitmap. asDibSection:
// a DIB section that reports the file's depth (its pixels are 32-bpp).
HBITMAP LoadBmpFile(std::span<const unsigned char> bytes, bool asDibSection);

// LoadBmpFile(bytes, false) in two steps: the decoding, plain work that any
// thread may do (null for a bad file or too little memory), and the bitmap
// made from it, on the windows' thread, which takes its pixels.
using DecodedBmp = std::shared_ptr<detail::DibImage>;
DecodedBmp DecodeBmpFile(std::span<const unsigned char> bytes);
HBITMAP BitmapFromDecodedBmp(DecodedBmp decoded);

// The entry closest to cx x cy (both 0: the first entry at its own size),
// scaled to cx x cy when they are given and differ.
HICON LoadIconFile(std::span<const unsigned char> bytes, int cx, int cy, bool cursor);

// `icon` was loaded from `file`, which lives as long as the program: the
// desktop may draw it at another of the file's sizes (RenderIconAtSize).
void KeepIconSource(HICON icon, std::span<const unsigned char> file);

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
