/*
 * Turns icon and cursor files into icon handles or into pictures of a wanted size.
 * ReadIconDirectory proves that each entry's range lies inside the file, and DecodeIconEntry
 * relies on that to turn one entry, PNG or DIB, into straight-alpha colour plus a mask.
 * LoadIconFile picks and decodes a single entry, so KeepIconSource attaches the file's bytes to
 * the icon, and IconFileSizes and RenderIconAtSize read the directory again from them. Loading,
 * reading file info and rendering report running out of memory as an ordinary failure.
 */
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/gdi/dib_decode.h"
#include "platform/gdi/icon_object.h"
#include "platform/gdi/image_files.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/surface_dc.h"

namespace gdi {
namespace detail {
namespace {

// A DIB entry begins with its header size instead, so these eight bytes tell the two kinds of
// entry apart.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// PNG stores its numbers high byte first, unlike the icon directory. The caller must have checked
// that four bytes are there.
std::uint32_t BigEndian32(Bytes b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

struct PngReader {
  Bytes data;
  std::size_t position = 0;
};

// Cairo calls this again and again for the next piece. A piece is delivered whole or refused, so a
// truncated file turns into an error status on the surface, not into a short read.
cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (!Fits(reader->data, reader->position, length)) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data.data() + reader->position, length);
  reader->position += length;
  return CAIRO_STATUS_SUCCESS;
}

bool DecodePng(Bytes bytes, IconBits* out) {
  // The size is checked from IHDR before the decoder allocates anything.
  if (!Fits(bytes, 0, 24) || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0 || BigEndian32(bytes, 8) != 13)
    return false;
  // The signature takes bytes 0 to 7, the chunk length 8 to 11 and the name IHDR 12 to 15, so the
  // width stands at 16 and the height at 20.
  std::uint32_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
  if (!IconImageSizeAllowed(width, height)) return false;
  PngReader reader{bytes};
  // Destroyed however this ends: the pixels below may fail to be had.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> owned(
      cairo_image_surface_create_from_png_stream(ReadPng, &reader), &cairo_surface_destroy);
  cairo_surface_t* image = owned.get();
  bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
  cairo_format_t format = ok ? cairo_image_surface_get_format(image) : CAIRO_FORMAT_INVALID;
  // The loop below reads a pixel as one 32-bit word, which holds for these two formats, and runs
  // to the size from IHDR, so a surface of another format or size must not get there.
  ok = ok && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) &&
       cairo_image_surface_get_width(image) == static_cast<int>(width) &&
       cairo_image_surface_get_height(image) == static_cast<int>(height);
  if (ok) {
    // Cairo asks for a flush before its pixel memory is read directly.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    out->color = Surface(static_cast<int>(width), static_cast<int>(height));
    out->mask = Surface(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < static_cast<int>(height); ++y) {
      // The stride counts bytes, so the row is found on the byte pointer before the cast.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < static_cast<int>(width); ++x) {
        std::uint32_t p = row[x];
        // Cairo leaves the top byte of RGB24 pixels undefined; such an image is opaque throughout.
        std::uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : p >> 24;
        // Undoes the premultiplying with rounding: at alpha 128 a stored 64 becomes (64 * 255 +
        // 64) / 128 = 128. At alpha 0 the pixel stays 0, which also keeps the division from
        // dividing by zero.
        std::uint32_t straight = a << 24;
        // Cairo's pixels are premultiplied; an icon's are not.
        if (a)
          for (int shift = 0; shift < 24; shift += 8)
            straight |= std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
        out->color.SetPixel(x, y, straight);
        // A pixel that shows at all, even at alpha 1, counts as covered in the mask.
        out->mask.SetPixel(x, y, a ? 0u : 0xFFFFFFu);
      }
    }
    // Set for opaque and for fully transparent images alike; the callers that build an IconObject
    // combine it with AnyAlpha.
    out->hasAlpha = true;
    out->bitsPerPixel = 32;
  }
  return ok;
}

}  // namespace

// Six bytes of header (a zero word, the type, the count), then 16 bytes an entry. One entry with a
// bad range fails the whole file, so after success the list is not empty and each range can be cut
// out of the same bytes unchecked.
bool ReadIconDirectory(Bytes bytes, IconDirectory* directory) {
  if (!Fits(bytes, 0, 6) || U16(bytes, 0) != 0) return false;
  std::uint32_t type = U16(bytes, 2), count = U16(bytes, 4);
  if ((type != 1 && type != 2) || count == 0 || !Fits(bytes, 6, std::size_t{16} * count)) return false;
  directory->cursor = type == 2;
  directory->entries.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t at = 6 + std::size_t{16} * i;
    IconEntry entry;
    // The size is stored in one byte, so 256 is written as 0.
    entry.width = bytes[at] ? bytes[at] : 256;
    entry.height = bytes[at + 1] ? bytes[at + 1] : 256;
    // Cursors keep the hot spot in the two words that icons use for planes and bit count, so a
    // cursor's bitCount stays 0.
    if (directory->cursor)
      entry.hotspot = {static_cast<LONG>(U16(bytes, at + 4)), static_cast<LONG>(U16(bytes, at + 6))};
    else
      entry.bitCount = static_cast<int>(U16(bytes, at + 6));
    entry.size = U32(bytes, at + 8);
    entry.offset = U32(bytes, at + 12);
    if (!Fits(bytes, entry.offset, entry.size)) return false;
    directory->entries.push_back(entry);
  }
  return true;
}

// The entry must come from ReadIconDirectory on these same bytes, as subspan does no checking of
// its own.
bool DecodeIconEntry(Bytes bytes, const IconEntry& entry, IconBits* out) {
  Bytes image = bytes.subspan(entry.offset, entry.size);
  if (image.size() >= 8 && std::memcmp(image.data(), kPngSignature, 8) == 0) return DecodePng(image, out);
  DibRequest request;
  request.icon = true;
  DibImage dib;
  if (!DecodeDib(image, request, &dib)) return false;
  const int width = dib.pixels.width(), height = dib.pixels.height();
  out->bitsPerPixel = dib.bitsPerPixel;
  // A 32-bpp image whose alpha is 0 everywhere would be invisible if blended, so it counts as
  // having no alpha and its mask decides.
  out->hasAlpha = dib.bitsPerPixel == 32 && AnyAlpha(dib.pixels);
  out->mask = Surface(width, height);
  // Mask rows hold one bit a pixel, padded to four bytes: a width of 48 gives (48 + 31) / 32 * 4 =
  // 8 bytes, not 6.
  const std::size_t stride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  if (Fits(image, dib.bitsEnd, stride * height)) {
    for (int r = 0; r < height; ++r) {
      const unsigned char* row = image.data() + dib.bitsEnd + stride * r;
      // The mask is stored bottom row first and the surface is top-down, so file row 0 goes to the
      // last row.
      std::uint32_t* d = out->mask.Row(height - 1 - r);
      // The leftmost pixel is the highest bit of a byte: x = 10 reads byte 1, shifted right by 7 -
      // 2 = 5.
      for (int x = 0; x < width; ++x) d[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFu : 0u;
    }
  } else if (out->hasAlpha) {
    // A 32-bpp image without its AND mask: the alpha says what shows.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out->mask.SetPixel(x, y, dib.pixels.Pixel(x, y) >> 24 ? 0u : 0xFFFFFFu);
  } else {
    return false;
  }
  // Without usable alpha the mask alone decides what shows, so the top byte is cleared to keep
  // colour values plain.
  if (!out->hasAlpha)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) dib.pixels.SetPixel(x, y, dib.pixels.Pixel(x, y) & 0xFFFFFFu);
  out->color = std::move(dib.pixels);
  return true;
}

}  // namespace detail

using namespace detail;

// A cx or cy of 0 takes that measure from the image, and a negative one fails. The cursor flag
// sets what the object is, while the file's own type decides whether a stored hot spot exists.
HICON LoadIconFile(std::span<const unsigned char> bytes, int cx, int cy, bool cursor) try {
  IconDirectory directory;
  if (!ReadIconDirectory(bytes, &directory) || cx < 0 || cy < 0) return nullptr;
  const IconEntry* chosen = &directory.entries.front();
  if (cx || cy) {
    // Closest in size; at equal distance the deeper colour wins.
    long best = -1;
    for (const IconEntry& entry : directory.entries) {
      // Asked for 32 x 32, entries of 16 x 16 and 48 x 48 are both 32 away, so the bit counts
      // decide; if those tie too, as they do for cursors, the earlier entry stays.
      long distance = std::labs(static_cast<long>(entry.width) - (cx ? cx : entry.width)) +
                      std::labs(static_cast<long>(entry.height) - (cy ? cy : entry.height));
      if (best < 0 || distance < best || (distance == best && entry.bitCount > chosen->bitCount)) {
        best = distance;
        chosen = &entry;
      }
    }
  }
  IconBits bits;
  if (!DecodeIconEntry(bytes, *chosen, &bits)) return nullptr;
  // From here the decoded size counts, which can differ from the one the directory names.
  const int width = bits.color.width(), height = bits.color.height();
  const int outWidth = cx ? cx : width, outHeight = cy ? cy : height;
  if (!SizeAllowed(outWidth, outHeight)) return nullptr;

  auto icon = std::make_unique<IconObject>();
  if (outWidth != width || outHeight != height) {
    icon->color = ScaleSurface(bits.color, outWidth, outHeight, bits.hasAlpha);
    icon->mask = ScaleSurface(bits.mask, outWidth, outHeight, false);
  } else {
    icon->color = std::move(bits.color);
    icon->mask = std::move(bits.mask);
  }
  // Tested again on the final pixels: a PNG that is transparent all over ends up without alpha and
  // is drawn by its mask.
  icon->hasAlpha = bits.hasAlpha && AnyAlpha(icon->color);
  icon->isIcon = !cursor;
  // The hot spot scales with the picture: x = 10 in a 32-pixel image drawn at 48 becomes 10 * 48 /
  // 32 = 15. The product is taken in long long so that it cannot overflow.
  if (directory.cursor)
    icon->hotspot = {static_cast<LONG>(static_cast<long long>(chosen->hotspot.x) * outWidth / width),
                     static_cast<LONG>(static_cast<long long>(chosen->hotspot.y) * outHeight / height)};
  else
    icon->hotspot = {outWidth / 2, outHeight / 2};
  return NewIcon(std::move(icon));
} catch (const std::bad_alloc&) {
  return nullptr;
}

// Decodes the image in full, so success means the pixels can be read and not just the header. On
// failure *info is left untouched. For icon files the size and depth are those of the first entry.
bool ReadImageFileInfo(std::span<const unsigned char> bytes, ImageFileInfo* info) try {
  if (!info) return false;
  if (IsBmp(bytes)) {
    DibImage image;
    if (!DecodeBmp(bytes, false, &image)) return false;
    *info = {};
    info->width = image.pixels.width();
    info->height = image.pixels.height();
    info->bitsPerPixel = image.bitsPerPixel;
    info->imageCount = 1;
    return true;
  }
  IconDirectory directory;
  IconBits bits;
  if (!ReadIconDirectory(bytes, &directory) || !DecodeIconEntry(bytes, directory.entries.front(), &bits)) return false;
  *info = {};
  info->width = bits.color.width();
  info->height = bits.color.height();
  info->bitsPerPixel = bits.bitsPerPixel;
  info->imageCount = static_cast<int>(directory.entries.size());
  info->hotspot = directory.cursor ? directory.entries.front().hotspot : POINT{info->width / 2, info->height / 2};
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

void KeepIconSource(HICON handle, std::span<const unsigned char> file) {
  if (IconObject* icon = Icons().Find(handle)) icon->source = file;
}

// Lists the square sizes in rising order, each once however many depths it comes in. The result is
// empty for an unknown handle and for an icon without source bytes.
std::vector<int> IconFileSizes(HICON handle) {
  IconObject* icon = Icons().Find(handle);
  IconDirectory directory;
  std::vector<int> sizes;
  if (!icon || icon->source.empty() || !ReadIconDirectory(icon->source, &directory)) return sizes;
  for (const IconEntry& entry : directory.entries)
    if (entry.width == entry.height) sizes.push_back(static_cast<int>(entry.width));
  // Sorting comes first because unique drops only neighbours that are equal.
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

// Draws from the best square image in the source bytes, and falls back to scaling the icon's own
// pixels when there is no source, no square entry, or the chosen one does not decode.
bool RenderIconAtSize(HICON handle, int size, IconImage* out) try {
  IconObject* icon = Icons().Find(handle);
  if (!icon || !out || !SizeAllowed(size, size)) return false;
  out->hotspot = icon->hotspot;
  out->isIcon = icon->isIcon;
  IconDirectory directory;
  if (!icon->source.empty() && ReadIconDirectory(icon->source, &directory)) {
    // A larger image shrinks better than a smaller one grows.
    const IconEntry* chosen = nullptr;
    // Equal widths go to the deeper image. Otherwise an image at least as large as asked beats a
    // smaller one, then the nearest wins: from 16, 32, 48 and 256, a size of 40 takes 48, and a
    // size of 300 takes 256.
    auto better = [size](const IconEntry& a, const IconEntry* b) {
      if (!b) return true;
      long sa = static_cast<long>(a.width), sb = static_cast<long>(b->width);
      if (sa == sb) return a.bitCount > b->bitCount;
      if ((sa >= size) != (sb >= size)) return sa >= size;
      return sa >= size ? sa < sb : sa > sb;
    };
    for (const IconEntry& entry : directory.entries)
      if (entry.width == entry.height && better(entry, chosen)) chosen = &entry;
    IconBits bits;
    if (chosen && DecodeIconEntry(icon->source, *chosen, &bits)) {
      // A temporary icon lets IconPicture apply the same alpha and mask rules as for a loaded one.
      IconObject drawn;
      drawn.hasAlpha = bits.hasAlpha && AnyAlpha(bits.color);
      drawn.color = std::move(bits.color);
      drawn.mask = std::move(bits.mask);
      out->pixels = IconPicture(drawn, size, size);
      return true;
    }
  }
  out->pixels = IconPicture(*icon, size, size);
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

}  // namespace gdi
