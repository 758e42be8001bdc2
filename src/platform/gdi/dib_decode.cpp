/*
 * Decodes device-independent bitmaps, from files or icons, into 32-bpp pixels. ParseHeader brings
 * the header forms it accepts into one Header, and both ReadDibHeader and DecodeDib go through it,
 * so they agree on what is valid. DecodeDib then finds the palette and the bits, checks that both
 * lie within the input before allocating the pixels, and converts row by row. The results are
 * written only on success.
 */
#include "platform/gdi/dib_decode.h"

#include <bit>

#include "platform/gdi/object_table.h"

namespace gdi::detail {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
  // 64 bits: a field wider than 24 bits would overflow the scaling.
  std::uint32_t Get(std::uint32_t value) const {
    // A 5-bit field is scaled to 8 bits by 255 / 31: with mask 0x7C00, the value 0x4000 gives 16,
    // then 16 * 255 / 31 = 131. A zero mask gives 0, which also avoids dividing by a zero max.
    return mask ? static_cast<std::uint32_t>(std::uint64_t{(value & mask) >> shift} * 255 / max) : 0;
  }
};

bool MakeChannel(std::uint32_t mask, Channel* channel) {
  *channel = {};
  if (!mask) return true;
  int shift = std::countr_zero(mask);
  std::uint32_t bits = mask >> shift;
  // A run of ones shares no bit with the number after it: 0x1F & 0x20 is 0, but 0x5 & 0x6 is 4 and
  // fails. For a full 32-bit mask bits + 1 wraps to 0 and passes.
  if (bits & (bits + 1)) return false;  // not one run of bits
  *channel = {mask, shift, bits};
  return true;
}

struct Header {
  std::size_t size = 0;
  long long width = 0;
  long long height = 0;
  int bitsPerPixel = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t colorsUsed = 0;
  bool core = false;
  bool topDown = false;
  std::uint32_t masks[4] = {};  // red, green, blue, alpha
};

bool ParseHeader(Bytes bytes, const DibRequest& request, Header* h) {
  const std::size_t at = request.header;
  if (!Fits(bytes, at, 4)) return false;
  h->size = U32(bytes, at);
  std::uint32_t planes;
  // The 12-byte header has unsigned 16-bit sizes, so it can't be top-down, and its palette entries
  // take 3 bytes instead of 4.
  if (h->size == 12) {
    if (!Fits(bytes, at, 12)) return false;
    h->core = true;
    h->width = U16(bytes, at + 4);
    h->height = U16(bytes, at + 6);
    planes = U16(bytes, at + 8);
    h->bitsPerPixel = static_cast<int>(U16(bytes, at + 10));
  } else if (h->size == 40 || h->size == 52 || h->size == 56 || h->size == 108 || h->size == 124) {
    if (!Fits(bytes, at, h->size)) return false;
    h->width = I32(bytes, at + 4);
    h->height = I32(bytes, at + 8);
    planes = U16(bytes, at + 12);
    h->bitsPerPixel = static_cast<int>(U16(bytes, at + 14));
    h->compression = U32(bytes, at + 16);
    h->colorsUsed = U32(bytes, at + 32);
    if (h->size >= 52)
      for (int i = 0; i < 3; ++i) h->masks[i] = U32(bytes, at + 40 + 4 * i);
    if (h->size >= 56) h->masks[3] = U32(bytes, at + 52);
  } else {
    return false;
  }
  if (planes != 1) return false;
  switch (h->bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  h->topDown = h->height < 0;
  if (h->topDown) h->height = -h->height;
  if (request.icon) {
    if (h->topDown) return false;
    // An icon's height counts the colour rows and the mask rows together, so 64 means an image 32
    // high.
    h->height /= 2;
  }
  if (request.icon ? !IconImageSizeAllowed(h->width, h->height) : !BitmapFileSizeAllowed(h->width, h->height))
    return false;
  if (h->compression == kBiBitfields) {
    if (h->bitsPerPixel != 16 && h->bitsPerPixel != 32) return false;
    // With a 40-byte header the masks follow it; the longer headers hold them at the same offset
    // as fields of their own, already read above.
    if (h->size == 40) {
      if (!Fits(bytes, at + 40, 12)) return false;
      for (int i = 0; i < 3; ++i) h->masks[i] = U32(bytes, at + 40 + 4 * i);
    }
  } else if (h->compression == kBiRgb) {
    if (h->bitsPerPixel == 16) {
      h->masks[0] = 0x7C00;
      h->masks[1] = 0x03E0;
      h->masks[2] = 0x001F;
      h->masks[3] = 0;
    }
  } else {
    return false;  // run-length and embedded formats are not read
  }
  // Applies at every depth, since DecodeDib skips a colour table by this count even when the
  // pixels aren't indexed.
  if (h->colorsUsed > 256) return false;
  return true;
}

}  // namespace

bool ReadDibHeader(Bytes bytes, const DibRequest& request, int* width, int* height, int* bitsPerPixel,
                   bool* topDown) {
  Header h;
  if (!ParseHeader(bytes, request, &h)) return false;
  *width = static_cast<int>(h.width);
  *height = static_cast<int>(h.height);
  *bitsPerPixel = h.bitsPerPixel;
  *topDown = h.topDown;
  return true;
}

bool DecodeDib(Bytes bytes, const DibRequest& request, DibImage* out) {
  Header h;
  if (!ParseHeader(bytes, request, &h)) return false;

  const bool indexed = h.bitsPerPixel <= 8;
  std::size_t entries = h.colorsUsed;
  // A count of 0 means a full table, such as 16 entries at 4 bpp.
  if (indexed && entries == 0) entries = std::size_t{1} << h.bitsPerPixel;
  const std::size_t entrySize = h.core ? 3 : 4;
  std::size_t palette = request.header + h.size;
  if (h.compression == kBiBitfields && h.size == 40) palette += 12;
  if (!Fits(bytes, palette, entries * entrySize)) return false;
  std::vector<std::uint32_t> colors;
  if (indexed) {
    colors.resize(std::size_t{1} << h.bitsPerPixel, 0);  // indices past the table are black
    // The second bound matters when the header claims more colours than its depth can index, such
    // as 200 at 4 bpp.
    for (std::size_t i = 0; i < entries && i < colors.size(); ++i) {
      std::size_t p = palette + i * entrySize;
      colors[i] = bytes[p] | (bytes[p + 1] << 8) | (bytes[p + 2] << 16);
    }
  }

  const std::size_t bits = request.bits ? request.bits : palette + entries * entrySize;
  // Rows are padded to 4 bytes: 3 pixels at 24 bpp give (72 + 31) / 32 * 4 = 12.
  const std::size_t stride = (static_cast<std::size_t>(h.width) * h.bitsPerPixel + 31) / 32 * 4;
  const std::size_t height = static_cast<std::size_t>(h.height);
  // The height is compared by division first, which keeps stride * height from overflowing before
  // Fits sees it.
  if (stride == 0 || height > (bytes.size() / stride) + 1 || !Fits(bytes, bits, stride * height)) return false;

  Channel channels[4];
  const bool masked = h.bitsPerPixel == 16 || (h.bitsPerPixel == 32 && h.compression == kBiBitfields);
  if (masked)
    for (int i = 0; i < 4; ++i)
      if (!MakeChannel(h.masks[i], &channels[i])) return false;

  const int width = static_cast<int>(h.width);
  Surface pixels(width, static_cast<int>(h.height), request.order);
  for (std::size_t r = 0; r < height; ++r) {
    const unsigned char* row = bytes.data() + bits + r * stride;
    // Here y counts from the top whatever the memory order, so the first row of a bottom-up file
    // goes to the last y.
    int y = h.topDown ? static_cast<int>(r) : static_cast<int>(height - 1 - r);
    std::uint32_t* d = pixels.Row(y);
    for (int x = 0; x < width; ++x) {
      switch (h.bitsPerPixel) {
        case 1: d[x] = colors[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
        case 4: d[x] = colors[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
        case 8: d[x] = colors[row[x]]; break;
        case 24: d[x] = row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16); break;
        default: {
          std::uint32_t value = h.bitsPerPixel == 16 ? (row[2 * x] | (row[2 * x + 1] << 8))
                                                     : (row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) |
                                                        (static_cast<std::uint32_t>(row[4 * x + 3]) << 24));
          if (!masked) {
            // Plain 32-bpp pixels keep their fourth byte as it is, in the alpha position.
            d[x] = value;
          } else {
            d[x] = (channels[3].Get(value) << 24) | (channels[0].Get(value) << 16) | (channels[1].Get(value) << 8) |
                   channels[2].Get(value);
          }
        }
      }
    }
  }
  out->pixels = std::move(pixels);
  out->bitsPerPixel = h.bitsPerPixel;
  // Black and white count in either order. A one-entry table doesn't qualify, even though its
  // second colour was filled in as black.
  out->blackWhite = h.bitsPerPixel == 1 && entries >= 2 &&
                    ((colors[0] == 0 && colors[1] == 0xFFFFFF) || (colors[0] == 0xFFFFFF && colors[1] == 0));
  out->bitsEnd = bits + stride * height;
  return true;
}

}  // namespace gdi::detail
