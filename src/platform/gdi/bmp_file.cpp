#include <new>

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
  if (bitsOffset < kFileHeader + 12) return false;
  request.order = keepRowOrder && !topDown ? Surface::RowOrder::BottomUp : Surface::RowOrder::TopDown;
  return DecodeDib(bytes, request, image);
}

}  // namespace detail

HBITMAP LoadBmpFile(std::span<const unsigned char> bytes, bool asDibSection) try {
  DibImage image;
  if (!DecodeBmp(bytes, asDibSection, &image)) return nullptr;
  if (asDibSection) return NewBitmap(std::move(image.pixels), image.bitsPerPixel, true);
  // A black and white 1-bpp file is a monochrome bitmap; anything else takes
  // the screen's depth.
  if (image.blackWhite) return NewBitmap(std::move(image.pixels), 1, false);
  return NewBitmap(std::move(image.pixels), 32, false);
} catch (const std::bad_alloc&) {
  return nullptr;
}

}  // namespace gdi
