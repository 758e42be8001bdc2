/*
 * Reads BMP files into bitmaps, either directly as a DIB section or in two steps, decoding first
 * and making the handle later. DecodeBmp checks the file header and leaves the rest to the DIB
 * decoder. Bad input and a failed allocation both give null.
 */
#include <new>
#include <utility>

#include "platform/gdi/dib_decode.h"
#include "platform/gdi/image_files.h"
#include "platform/gdi/object_table.h"

namespace gdi {

using namespace detail;

namespace detail {

// BITMAPFILEHEADER: "BM", file size, two reserved words, offset of the bits.
constexpr std::size_t kFileHeader = 14;

bool IsBmp(Bytes bytes) { return Fits(bytes, 0, kFileHeader) && bytes[0] == 'B' && bytes[1] == 'M'; }

bool DecodeBmp(Bytes bytes, bool keepRowOrder, DibImage* image) {
  if (!IsBmp(bytes)) return false;
  std::size_t bitsOffset = U32(bytes, 10);
  DibRequest request;
  request.header = kFileHeader;
  request.bits = bitsOffset;
  int width, height, bpp;
  bool topDown;
  if (!ReadDibHeader(bytes, request, &width, &height, &bpp, &topDown)) return false;
  // The smallest DIB header has 12 bytes, so the bits can't start before 26. This also rules out
  // 0, which DecodeDib takes to mean that the bits follow the palette.
  if (bitsOffset < kFileHeader + 12) return false;
  // Only a DIB section made from a bottom-up file keeps its rows bottom-up in memory.
  request.order = keepRowOrder && !topDown ? Surface::RowOrder::BottomUp : Surface::RowOrder::TopDown;
  return DecodeDib(bytes, request, image);
}

}  // namespace detail

HBITMAP LoadBmpFile(std::span<const unsigned char> bytes, bool asDibSection) try {
  if (!asDibSection) return BitmapFromDecodedBmp(DecodeBmpFile(bytes));
  DibImage image;
  if (!DecodeBmp(bytes, true, &image)) return nullptr;
  return NewBitmap(std::move(image.pixels), image.bitsPerPixel, true);
} catch (const std::bad_alloc&) {
  return nullptr;
}

DecodedBmp DecodeBmpFile(std::span<const unsigned char> bytes) try {
  auto image = std::make_shared<DibImage>();
  if (!DecodeBmp(bytes, false, image.get())) return nullptr;
  return image;
} catch (const std::bad_alloc&) {
  return nullptr;
}

// Moves the pixels out of the shared image instead of copying them, so one decoded image serves
// for one bitmap.
HBITMAP BitmapFromDecodedBmp(DecodedBmp decoded) try {
  if (!decoded) return nullptr;
  // A black and white 1-bpp file is a monochrome bitmap; anything else takes
  // the screen's depth.
  return NewBitmap(std::move(decoded->pixels), decoded->blackWhite ? 1 : 32, false);
} catch (const std::bad_alloc&) {
  return nullptr;
}

}  // namespace gdi
