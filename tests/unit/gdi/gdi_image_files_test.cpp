/*
 * Builds BMP, ICO, CUR and PNG files byte by byte in memory and feeds them to the image loaders. A
 * layout becomes a DIB, which gets either a BMP file header or a place in an icon directory, and
 * the loaders turn those bytes into bitmaps and icons whose pixels, depths and hot spots are
 * checked. Later tests damage good files, probe the size limits and make pixel allocations fail in
 * turn. In those two failure tests the counts of live objects have to return to their starting
 * values, so handles made along the way must be released.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdi_support.h"
#include "platform/gdi/image_files.h"
#include "platform/gdi/surface.h"
#include "support/fault_arming.h"

namespace {

using Bytes = std::vector<unsigned char>;

// These formats store numbers lowest byte first, so 0x1234 is written as 34 12. Higher bits are
// dropped.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Overwrites bytes that are already there and does not grow the buffer, so at + 4 must not pass
// the end.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A DIB: info header (`headerSize` bytes), palette, rows. `pixel` gives a
// palette index or a 0xAARRGGBB value for image point (x, y).
struct DibLayout {
  // Tests fill this struct by position, as in {3, 2, 24, true, {}, pixel}, so the order of the
  // fields matters and a new one belongs at the end.
  int width = 1;
  int height = 1;
  int bpp = 24;
  bool topDown = false;
  std::vector<std::uint32_t> palette;
  std::function<std::uint32_t(int, int)> pixel = [](int, int) { return 0u; };
  std::uint32_t headerSize = 40;
  std::function<bool(int, int)> maskBit;  // icons: the AND mask (true = the screen stays)
};

// Setting maskBit switches to the icon form: the height in the header is doubled and a mask
// follows the colour rows. Without it the result is the DIB part of a BMP file.
Bytes Dib(const DibLayout& s) {
  Bytes b;
  const bool icon = static_cast<bool>(s.maskBit);
  Put32(b, s.headerSize);
  Put32(b, static_cast<std::uint32_t>(s.width));
  // An icon's height counts colour rows and mask rows together, so 16 is stored as 32. A negative
  // height marks rows stored from the top, and the cast below keeps its two's complement bits.
  std::int32_t height = icon ? s.height * 2 : (s.topDown ? -s.height : s.height);
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(s.bpp));
  Put32(b, 0);  // BI_RGB
  // Fills the header from offset 20 up to its stated size. Offset 32 holds the number of palette
  // colours and the other fields are zero, which also pads out the longer 124-byte header.
  for (std::uint32_t i = 20; i < s.headerSize; i += 4) Put32(b, i == 32 ? static_cast<std::uint32_t>(s.palette.size()) : 0);
  // Written lowest byte first, 0x00RRGGBB becomes blue, green, red, 0, the order a DIB palette
  // uses.
  for (std::uint32_t c : s.palette) Put32(b, c & 0xFFFFFF);
  // Rows are padded to a multiple of four bytes. Three pixels at 24 bits are 72 bits, and (72 +
  // 31) / 32 * 4 gives 12 bytes, not 9.
  const std::size_t stride = (static_cast<std::size_t>(s.width) * s.bpp + 31) / 32 * 4;
  for (int r = 0; r < s.height; ++r) {
    // In a bottom-up file the first stored row is the last image row, so with height 2, row 0
    // holds y = 1.
    int y = s.topDown ? r : s.height - 1 - r;
    Bytes row(stride, 0);
    for (int x = 0; x < s.width; ++x) {
      std::uint32_t v = s.pixel(x, y);
      switch (s.bpp) {
        // The leftmost pixel sits in the highest bit. Pixel 8 goes to bit 7 of the second byte.
        case 1: row[x / 8] |= (v & 1) << (7 - x % 8); break;
        // An even column takes the high half of the byte and an odd one the low half.
        case 4: row[x / 2] |= (v & 0xF) << (x % 2 ? 0 : 4); break;
        case 8: row[x] = v & 0xFF; break;
        case 24: row[3 * x] = v & 0xFF; row[3 * x + 1] = (v >> 8) & 0xFF; row[3 * x + 2] = (v >> 16) & 0xFF; break;
        case 32: for (int i = 0; i < 4; ++i) row[4 * x + i] = (v >> (8 * i)) & 0xFF; break;
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  if (icon) {
    // The mask has one bit per pixel whatever the colour depth, padded the same way: 31 or 32
    // pixels take 4 bytes, 33 take 8.
    const std::size_t maskStride = (static_cast<std::size_t>(s.width) + 31) / 32 * 4;
    // Mask rows are written from the bottom up.
    for (int r = 0; r < s.height; ++r) {
      Bytes row(maskStride, 0);
      for (int x = 0; x < s.width; ++x)
        if (s.maskBit(x, s.height - 1 - r)) row[x / 8] |= 1 << (7 - x % 8);
      b.insert(b.end(), row.begin(), row.end());
    }
  }
  return b;
}

Bytes Bmp(const DibLayout& s) {
  Bytes dib = Dib(s);
  Bytes b = {'B', 'M'};
  Put32(b, static_cast<std::uint32_t>(14 + dib.size()));
  Put32(b, 0);
  // The pixels start after the 14-byte file header, the info header and the palette. With a
  // 40-byte header and two colours that is 14 + 40 + 8 = 62.
  Put32(b, static_cast<std::uint32_t>(14 + s.headerSize + 4 * s.palette.size()));
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

struct Entry {
  // These three are what the directory claims. They are kept apart from the image bytes, so a test
  // can let the two differ.
  int width, height, bitCount;
  int hotX = 0, hotY = 0;
  Bytes image;
};

Bytes IconFile(const std::vector<Entry>& entries, int type = 1) {
  Bytes b;
  Put16(b, 0);
  Put16(b, static_cast<std::uint32_t>(type));
  Put16(b, static_cast<std::uint32_t>(entries.size()));
  // Images follow the 6-byte header and the 16-byte directory entries. With one entry the first
  // image is at 22, with two at 38.
  std::size_t offset = 6 + 16 * entries.size();
  for (const Entry& e : entries) {
    // One byte holds the size, so 256 is stored as 0, which is how the format expresses it.
    b.push_back(static_cast<unsigned char>(e.width & 0xFF));
    b.push_back(static_cast<unsigned char>(e.height & 0xFF));
    b.push_back(0);
    b.push_back(0);
    // In a cursor file, type 2, the hot spot takes the two fields that an icon uses for planes and
    // bit count.
    Put16(b, type == 2 ? static_cast<std::uint32_t>(e.hotX) : 1);
    Put16(b, type == 2 ? static_cast<std::uint32_t>(e.hotY) : static_cast<std::uint32_t>(e.bitCount));
    Put32(b, static_cast<std::uint32_t>(e.image.size()));
    Put32(b, static_cast<std::uint32_t>(offset));
    offset += e.image.size();
  }
  for (const Entry& e : entries) b.insert(b.end(), e.image.begin(), e.image.end());
  return b;
}

Entry IconEntry(int width, int height, int bpp, std::function<std::uint32_t(int, int)> pixel,
                std::function<bool(int, int)> mask, std::vector<std::uint32_t> palette = {}) {
  DibLayout s;
  s.width = width;
  s.height = height;
  s.bpp = bpp;
  s.pixel = std::move(pixel);
  s.maskBit = std::move(mask);
  s.palette = std::move(palette);
  return {width, height, bpp, 0, 0, Dib(s)};
}

// Cairo expects colour already multiplied by alpha, so the caller passes the pixel in that form,
// and the PNG writer stores it with straight alpha.
Bytes Png(int width, int height, std::uint32_t premultiplied) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Direct access to the pixels has to sit between this flush and the later mark_dirty, or cairo
  // may work from stale contents.
  cairo_surface_flush(surface);
  auto* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x] = premultiplied;
  cairo_surface_mark_dirty(surface);
  Bytes out;
  // The writer may hand over the file in several pieces, so the callback appends to the buffer.
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* bytes, unsigned int length) {
        static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), bytes, bytes + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(surface);
  return out;
}

// Reads the surface behind the handle. The value is a 32-bit colour even when the bitmap reports 1
// or 8 bits per pixel.
std::uint32_t PixelOf(HBITMAP bitmap, int x, int y) { return gdi::BitmapPixels(bitmap)->Pixel(x, y); }

BITMAP InfoOf(HBITMAP bitmap) {
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  return info;
}

TEST(GdiImageFiles, BmpDepthsDecodeToTheirColours) {
  struct Case {
    const char* name;
    DibLayout layout;
    std::uint32_t at00, at21;  // expected 0x00RRGGBB at (0,0) and (2,1)
  };
  // The second value appears at (2, 1) alone, the corner farthest from (0, 0), so swapped rows or
  // a wrong stride would give the wrong colour at one of the two points checked.
  auto pattern = [](std::uint32_t a, std::uint32_t b) {
    return [=](int x, int y) { return (x == 2 && y == 1) ? b : a; };
  };
  std::vector<Case> cases;
  cases.push_back({"24 bpp bottom-up", {3, 2, 24, false, {}, pattern(0x102030, 0xA0B0C0)}, 0x102030, 0xA0B0C0});
  cases.push_back({"24 bpp top-down", {3, 2, 24, true, {}, pattern(0x102030, 0xA0B0C0)}, 0x102030, 0xA0B0C0});
  // Index 2 picks the third palette colour, 0x778899, and index 1 picks 0x445566.
  cases.push_back({"8 bpp", {3, 2, 8, false, {0x112233, 0x445566, 0x778899}, pattern(2, 1)}, 0x778899, 0x445566});
  cases.push_back({"4 bpp", {3, 2, 4, false, {0, 0xFF0000, 0x00FF00}, pattern(1, 2)}, 0xFF0000, 0x00FF00});
  // A two-colour palette that isn't black and white must come out at 32 bits like the other
  // depths. The next test covers the palette that stays monochrome.
  cases.push_back({"1 bpp coloured", {3, 2, 1, false, {0xFF0000, 0x0000FF}, pattern(1, 0)}, 0x0000FF, 0xFF0000});
  cases.push_back({"V5 header", {3, 2, 24, false, {}, pattern(0x010203, 0x040506), 124}, 0x010203, 0x040506});
  for (const Case& c : cases) {
    Bytes file = Bmp(c.layout);
    HBITMAP bitmap = gdi::LoadBmpFile(file, false);
    ASSERT_TRUE(bitmap) << c.name;
    BITMAP info = InfoOf(bitmap);
    EXPECT_EQ(info.bmWidth, 3) << c.name;
    EXPECT_EQ(info.bmHeight, 2) << c.name;
    EXPECT_EQ(info.bmBitsPixel, 32) << c.name;
    EXPECT_EQ(PixelOf(bitmap, 0, 0), c.at00) << c.name;
    EXPECT_EQ(PixelOf(bitmap, 2, 1), c.at21) << c.name;
    DeleteObject(bitmap);
  }
}

TEST(GdiImageFiles, BlackAndWhiteBmpBecomesMonochromeWithItsPaletteColours) {
  // Nine pixels push the last one into the second byte of the row. The palette puts white first,
  // so a loader that takes index 0 for black would be caught.
  DibLayout layout{9, 2, 1, false, {0xFFFFFF, 0x000000}, [](int x, int) { return x == 8 ? 1u : 0u; }};
  Bytes file = Bmp(layout);
  HBITMAP bitmap = gdi::LoadBmpFile(file, false);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(InfoOf(bitmap).bmBitsPixel, 1);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), 0xFFFFFFu);  // index 0 is white here
  EXPECT_EQ(PixelOf(bitmap, 8, 1), 0u);

  // A monochrome bitmap blits with the destination's colours.
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, bitmap);
  gditest::Canvas dest(9, 2);
  SetTextColor(dest.dc(), RGB(1, 2, 3));
  BitBlt(dest.dc(), 0, 0, 9, 2, source, 0, 0, SRCCOPY);
  // On a colour destination, black pixels of a 1-bpp source take the text colour and white ones
  // the background colour, which is still white on this canvas.
  EXPECT_EQ(dest.At(8, 0), RGB(1, 2, 3));
  EXPECT_EQ(dest.At(0, 0), RGB(255, 255, 255));
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
}

TEST(GdiImageFiles, DibSectionKeepsTheFileDepthAndRowOrder) {
  DibLayout layout{3, 2, 8, false, {0x000000, 0x00FF00}, [](int x, int y) { return x == 0 && y == 0 ? 1u : 0u; }};
  Bytes file = Bmp(layout);
  HBITMAP dib = gdi::LoadBmpFile(file, true);
  ASSERT_TRUE(dib);
  BITMAP info = InfoOf(dib);
  EXPECT_EQ(info.bmBitsPixel, 8);
  ASSERT_NE(info.bmBits, nullptr);
  // Bottom-up in memory: image row 0 is the last one.
  EXPECT_EQ(static_cast<std::uint32_t*>(info.bmBits)[3] & 0xFFFFFF, 0x00FF00u);
  DeleteObject(dib);

  DibLayout alpha{1, 1, 32, false, {}, [](int, int) { return 0x80112233u; }};
  Bytes alphaFile = Bmp(alpha);
  HBITMAP withAlpha = gdi::LoadBmpFile(alphaFile, false);
  // The top byte of a 32-bit BMP is kept as it stands, and the colour is not multiplied by it.
  EXPECT_EQ(PixelOf(withAlpha, 0, 0), 0x80112233u);
  DeleteObject(withAlpha);
}

TEST(GdiImageFiles, IconEntryClosestToTheAskedSize) {
  auto red = [](int, int) { return 0xFFFF0000u; };
  auto index1 = [](int, int) { return 1u; };
  auto opaque = [](int, int) { return false; };
  // The two entries differ in colour, so the pixel tells which was picked: blue for 16, red for
  // 32.
  Bytes file = IconFile({IconEntry(16, 16, 8, index1, opaque, {0, 0x0000FF}), IconEntry(32, 32, 32, red, opaque)});

  struct Case {
    int cx, cy;
    int width;
    std::uint32_t color;
  } cases[] = {{0, 0, 16, 0x0000FF}, {32, 32, 32, 0xFF0000}, {16, 16, 16, 0x0000FF}, {48, 48, 48, 0xFF0000}};
  for (const Case& c : cases) {
    HICON icon = gdi::LoadIconFile(file, c.cx, c.cy, false);
    ASSERT_TRUE(icon) << c.cx;
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ(InfoOf(info.hbmColor).bmWidth, c.width);
    EXPECT_EQ(info.xHotspot, static_cast<DWORD>(c.width / 2));
    // The far corner is read, since a picture that was not scaled to the full size would lack it.
    // The top byte is masked off because just the colour is compared.
    EXPECT_EQ(PixelOf(info.hbmColor, c.width - 1, c.width - 1) & 0xFFFFFF, c.color) << c.cx;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  gdi::ImageFileInfo info;
  ASSERT_TRUE(gdi::ReadImageFileInfo(file, &info));
  EXPECT_EQ(info.imageCount, 2);
  // Size and depth are those of the 16-pixel entry, the one that a load with size 0 also takes.
  EXPECT_EQ(info.width, 16);
  EXPECT_EQ(info.bitsPerPixel, 8);
}

TEST(GdiImageFiles, OddSizedIconReportsHalfItsSizeAsHotSpot) {
  Bytes file = IconFile({IconEntry(31, 29, 32, [](int, int) { return 0xFF00FF00u; }, [](int, int) { return false; })});
  HICON icon = gdi::LoadIconFile(file, 0, 0, false);
  ASSERT_TRUE(icon);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_EQ(info.xHotspot, 15u);
  EXPECT_EQ(info.yHotspot, 14u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  gdi::ImageFileInfo about;
  ASSERT_TRUE(gdi::ReadImageFileInfo(file, &about));
  // The file information has to give the same rounded-down centre, (15, 14), as the loaded icon.
  EXPECT_EQ(about.hotspot, (POINT{15, 14}));
}

TEST(GdiImageFiles, IconMaskAndTransparencyDrawAsInTheFile) {
  // 24 bpp: left pixel masked out (black under the mask); 32 bpp: half-transparent blue.
  Bytes masked =
      IconFile({IconEntry(2, 1, 24, [](int x, int) { return x == 0 ? 0u : 0xFF0000u; }, [](int x, int) { return x == 0; })});
  Bytes alpha = IconFile({IconEntry(1, 1, 32, [](int, int) { return 0x800000FFu; }, [](int, int) { return false; })});
  HICON first = gdi::LoadIconFile(masked, 0, 0, false);
  HICON second = gdi::LoadIconFile(alpha, 0, 0, false);
  ASSERT_TRUE(first && second);
  // The first icon covers columns 0 and 1, the second column 2. A white background makes a masked
  // pixel and a half-transparent one easy to tell apart.
  gditest::Canvas canvas(3, 1, RGB(255, 255, 255));
  DrawIcon(canvas.dc(), 0, 0, first);
  DrawIcon(canvas.dc(), 2, 0, second);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(1, 0), RGB(255, 0, 0));
  // Blue at alpha 128 over white leaves 127 of the white in red and green, while blue stays at
  // 255.
  EXPECT_EQ(canvas.At(2, 0), RGB(127, 127, 255));
  DestroyIcon(first);
  DestroyIcon(second);
}

TEST(GdiImageFiles, CursorHotSpotComesFromTheDirectoryAndScales) {
  // Index 0 is black and the mask hides columns 4 to 7, so the left half is solid and the right
  // half transparent.
  Entry entry = IconEntry(8, 8, 1, [](int, int) { return 0u; }, [](int x, int) { return x > 3; }, {0, 0xFFFFFF});
  entry.hotX = 3;
  entry.hotY = 5;
  Bytes file = IconFile({entry}, 2);
  gdi::ImageFileInfo info;
  ASSERT_TRUE(gdi::ReadImageFileInfo(file, &info));
  EXPECT_EQ(info.hotspot, (POINT{3, 5}));
  EXPECT_EQ(info.bitsPerPixel, 1);
  // Size 0 keeps the 8-pixel image and its hot spot. At 16 both coordinates double, from (3, 5) to
  // (6, 10), so the hot spot stays on the same part of the picture.
  for (auto [size, hot] : {std::pair{0, POINT{3, 5}}, std::pair{16, POINT{6, 10}}}) {
    HCURSOR cursor = gdi::LoadIconFile(file, size, size, true);
    ASSERT_TRUE(cursor);
    ICONINFO ii;
    GetIconInfo(cursor, &ii);
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(ii.xHotspot, static_cast<DWORD>(hot.x));
    EXPECT_EQ(ii.yHotspot, static_cast<DWORD>(hot.y));
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    gdi::IconImage image;
    ASSERT_TRUE(gdi::RenderIcon(cursor, &image));
    EXPECT_EQ(image.hotspot, hot);
    EXPECT_FALSE(image.isIcon);
    // A 1-bpp image has no alpha of its own, so the rendered one comes from the mask: FF on the
    // left, 00 at the right edge.
    EXPECT_EQ(image.pixels.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.pixels.Pixel(image.pixels.width() - 1, 0) >> 24, 0u);
    DestroyCursor(cursor);
  }
}

TEST(GdiImageFiles, PngEntriesDecodeWithStraightAlpha) {
  Entry entry{4, 3, 32, 0, 0, Png(4, 3, 0x80400000)};  // premultiplied half-transparent red
  Bytes file = IconFile({entry});
  HICON icon = gdi::LoadIconFile(file, 0, 0, false);
  ASSERT_TRUE(icon);
  gdi::IconImage image;
  ASSERT_TRUE(gdi::RenderIcon(icon, &image));
  EXPECT_EQ(image.pixels.width(), 4);
  EXPECT_EQ(image.pixels.height(), 3);
  // Undoing the multiplication gives 0x40 * 255 / 0x80 = 127.5, rounded up to 0x80. A loader that
  // kept the stored value would leave 0x40.
  EXPECT_EQ(image.pixels.Pixel(3, 2), 0x80800000u);
  DestroyIcon(icon);
}

TEST(GdiImageFiles, MalformedFilesGiveNullAndLeakNothing) {
  // These counts are compared at the very end, so an object left behind by one of the refused
  // loads shows up there.
  const std::size_t objects = gdi::LiveGdiObjects(), icons = gdi::LiveIcons();
  DibLayout layout{4, 4, 8, false, {0, 0xFFFFFF}, [](int x, int) { return x & 1u; }};
  const Bytes bmp = Bmp(layout);
  const Bytes ico = IconFile({IconEntry(4, 4, 8, [](int, int) { return 1u; }, [](int, int) { return false; }, {0, 0xFF})});
  const Bytes png = IconFile({Entry{2, 2, 32, 0, 0, Png(2, 2, 0xFF000000)}});
  // The unedited files load.
  HBITMAP goodBmp = gdi::LoadBmpFile(bmp, false);
  HICON goodIco = gdi::LoadIconFile(ico, 0, 0, false);
  HICON goodPng = gdi::LoadIconFile(png, 0, 0, false);
  ASSERT_TRUE(goodBmp && goodIco && goodPng);
  DeleteObject(goodBmp);
  DestroyIcon(goodIco);
  DestroyIcon(goodPng);

  // The buffer is passed by value, so the edit touches a copy and the good file serves the next
  // case unchanged.
  auto edited = [](Bytes b, std::size_t at, std::uint32_t value) {
    Set32(b, at, value);
    return b;
  };
  auto edited16 = [](Bytes b, std::size_t at, std::uint32_t value) {
    b[at] = value & 0xFF;
    b[at + 1] = (value >> 8) & 0xFF;
    return b;
  };
  // From here width is at +4, height at +8, planes at +12, depth at +14, compression at +16 and
  // the colour count at +32.
  const std::size_t info = 14;  // BMP info header
  // Within the entry, the image size is at +8 and its offset at +12.
  const std::size_t entry = 6;  // first ICO directory entry
  const std::size_t image = 22;  // first ICO image
  // The edits are written lowest byte first, while PNG numbers are stored highest byte first. In
  // the IHDR case 0x00800000 becomes the bytes 00 00 80 00, which PNG reads as a width of 32768.
  struct Case {
    const char* name;
    Bytes bytes;
    bool isBmp;
  } cases[] = {
      {"empty", {}, true},
      {"not a bitmap", {'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
      {"bits offset past the end", edited(bmp, 10, 0x7FFFFFFF), true},
      {"bits offset inside the header", edited(bmp, 10, 4), true},
      {"huge width", edited(bmp, info + 4, 100000), true},
      {"zero width", edited(bmp, info + 4, 0), true},
      {"negative width", edited(bmp, info + 4, 0xFFFFFFFF), true},
      {"huge height", edited(bmp, info + 8, 0x7FFFFFFF), true},
      {"most negative height", edited(bmp, info + 8, 0x80000000), true},
      {"width times height too large", edited(edited(bmp, info + 4, 16384), info + 8, 16384), true},
      {"odd header size", edited(bmp, info, 41), true},
      {"header size past the end", edited(bmp, info, 0xFFFFFFF0), true},
      {"two planes", edited16(bmp, info + 12, 2), true},
      {"3 bits per pixel", edited16(bmp, info + 14, 3), true},
      {"run-length compression", edited(bmp, info + 16, 1), true},
      {"too many colours", edited(bmp, info + 32, 100000), true},
      {"palette past the end", edited(bmp, info + 32, 256), true},
      {"bitfields on 8 bpp", edited(bmp, info + 16, 3), true},
      {"icon: reserved word set", edited16(ico, 0, 1), false},
      {"icon: type 3", edited16(ico, 2, 3), false},
      {"icon: no entries", edited16(ico, 4, 0), false},
      {"icon: more entries than bytes", edited16(ico, 4, 4000), false},
      {"icon: image offset past the end", edited(ico, entry + 12, 0xFFFFFFF0), false},
      {"icon: image size past the end", edited(ico, entry + 8, 0x7FFFFFFF), false},
      {"icon: image too small for its header", edited(ico, entry + 8, 20), false},
      {"icon: top-down image", edited(ico, image + 8, static_cast<std::uint32_t>(-8)), false},
      {"icon: huge image", edited(ico, image + 4, 70000), false},
      {"icon: 2 bits per pixel", edited16(ico, image + 14, 2), false},
      {"png: huge size in IHDR", edited(png, 22 + 16, 0x00800000), false},
      {"png: cut short", [&] { Bytes b = png; Set32(b, entry + 8, 40); return b; }(), false},
  };
  for (const Case& c : cases) {
    // Each file goes through two ways of loading and through the information call, so a check
    // missing from one of them is found.
    if (c.isBmp) {
      EXPECT_EQ(gdi::LoadBmpFile(c.bytes, false), nullptr) << c.name;
      EXPECT_EQ(gdi::LoadBmpFile(c.bytes, true), nullptr) << c.name;
    } else {
      EXPECT_EQ(gdi::LoadIconFile(c.bytes, 0, 0, false), nullptr) << c.name;
      EXPECT_EQ(gdi::LoadIconFile(c.bytes, 32, 32, true), nullptr) << c.name;
    }
    gdi::ImageFileInfo about;
    EXPECT_FALSE(gdi::ReadImageFileInfo(c.bytes, &about)) << c.name;
  }
  // Every shorter prefix of a good file is refused.
  for (const Bytes* file : {&bmp, &ico, &png})
    for (std::size_t size = 0; size < file->size(); ++size) {
      // The span looks at the file's own bytes without copying. The full size is excluded, so even
      // a file one byte short has to fail.
      std::span<const unsigned char> prefix(file->data(), size);
      EXPECT_EQ(file == &bmp ? static_cast<void*>(gdi::LoadBmpFile(prefix, false))
                             : static_cast<void*>(gdi::LoadIconFile(prefix, 0, 0, false)),
                nullptr)
          << size;
    }
  EXPECT_EQ(gdi::LiveGdiObjects(), objects);
  EXPECT_EQ(gdi::LiveIcons(), icons);
}

TEST(GdiImageFiles, SizesPastWhatArtworkNeedsAreRefused) {
  auto opaque = [](int, int) { return false; };
  auto one = [](int, int) { return 0u; };
  // One bit per pixel keeps the largest file small. 4097 pixels take 516 bytes a row, about 2 MB
  // for 4096 rows, yet they make 16,781,312 pixels, just over the 16,777,216 limit.
  auto bmp1bpp = [&](int width, int height) { return Bmp({width, height, 1, false, {0, 0xFFFFFF}, one}); };
  // The directory byte can't express 257 and would read 1, so the limit has to be checked against
  // the size in the image itself.
  auto pngIcon = [](int width, int height) { return IconFile({Entry{width & 0xFF, height & 0xFF, 32, 0, 0, Png(width, height, 0xFF102030)}}); };
  struct Case {
    const char* name;
    Bytes bytes;
    bool isBmp;
    bool loads;
  };
  const Case cases[] = {
      // A PNG of one colour packs a huge image into a few bytes.
      {"png icon 256 x 256", pngIcon(256, 256), false, true},
      {"png icon 257 x 1", pngIcon(257, 1), false, false},
      {"png icon 1 x 257", pngIcon(1, 257), false, false},
      {"dib icon 256 x 1", IconFile({IconEntry(256, 1, 1, one, opaque, {0, 0xFFFFFF})}), false, true},
      {"dib icon 257 x 1", IconFile({IconEntry(257, 1, 1, one, opaque, {0, 0xFFFFFF})}), false, false},
      {"bitmap 8192 x 1", bmp1bpp(8192, 1), true, true},
      {"bitmap 8193 x 1", bmp1bpp(8193, 1), true, false},
      {"bitmap 4097 x 4096, past 16 Mi pixels", bmp1bpp(4097, 4096), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.isBmp) {
      HBITMAP bitmap = gdi::LoadBmpFile(c.bytes, false);
      EXPECT_EQ(bitmap != nullptr, c.loads);
      DeleteObject(bitmap);
    } else {
      HICON icon = gdi::LoadIconFile(c.bytes, 0, 0, false);
      EXPECT_EQ(icon != nullptr, c.loads);
      DestroyIcon(icon);
    }
    gdi::ImageFileInfo about;
    // The information call must accept and refuse the same files as the loader, so a caller can
    // rely on its answer before loading.
    EXPECT_EQ(gdi::ReadImageFileInfo(c.bytes, &about), c.loads);
  }
}

// Every pixel allocation of each call, made to fail in turn: the call fails
// as the platform's do (NULL or FALSE), throws nothing and keeps nothing.
TEST(GdiOutOfMemory, EachCallThatMakesPixelsFailsCleanlyWhenItsMemoryRunsOut) {
  const Bytes bmp = Bmp({40, 30, 8, false, {0x102030, 0x405060}, [](int x, int) { return x & 1u; }});
  const Bytes ico = IconFile({IconEntry(16, 16, 32, [](int, int) { return 0xFF00FF00u; }, [](int, int) { return false; })});
  const Bytes pngIco = IconFile({Entry{16, 16, 32, 0, 0, Png(16, 16, 0xFF102030)}});
  // The objects shared by the calls are made before any allocation is set to fail, and outside the
  // counts taken in the loop.
  gditest::Canvas canvas(64, 64);
  HICON icon = gdi::LoadIconFile(ico, 0, 0, false);
  ASSERT_NE(icon, nullptr);
  HBITMAP pattern = CreateCompatibleBitmap(nullptr, 8, 8);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, 32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};

  // Each call returns its object (to delete) or what it said.
  struct Call {
    const char* name;
    std::function<bool()> run;  // true: it succeeded
  };
  // Deleting the result serves two purposes: it frees the object, and its answer tells whether
  // there was one, as a null handle makes it return FALSE.
  auto bitmapMade = [](HBITMAP b) { return DeleteObject(b) != FALSE; };
  auto iconMade = [](HICON i) { return DestroyIcon(i) != FALSE; };
  const Call calls[] = {
      {"LoadBmpFile", [&] { return bitmapMade(gdi::LoadBmpFile(bmp, false)); }},
      {"LoadBmpFile as a DIB section", [&] { return bitmapMade(gdi::LoadBmpFile(bmp, true)); }},
      {"LoadIconFile", [&] { return iconMade(gdi::LoadIconFile(ico, 0, 0, false)); }},
      {"LoadIconFile, scaled", [&] { return iconMade(gdi::LoadIconFile(ico, 48, 48, false)); }},
      {"LoadIconFile, a PNG entry", [&] { return iconMade(gdi::LoadIconFile(pngIco, 0, 0, false)); }},
      {"ReadImageFileInfo", [&] {
         gdi::ImageFileInfo about;
         return gdi::ReadImageFileInfo(ico, &about);
       }},
      {"CreateBitmap", [&] { return bitmapMade(CreateBitmap(20, 20, 1, 32, nullptr)); }},
      {"CreateCompatibleBitmap", [&] { return bitmapMade(CreateCompatibleBitmap(nullptr, 20, 20)); }},
      {"CreateDIBSection", [&] {
         // Starts from a non-null value, so a failed call that leaves the pointer alone is told
         // apart from one that clears it.
         void* bits = reinterpret_cast<void*>(1);
         HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
         if (!b) {
           EXPECT_EQ(bits, nullptr);
         }
         return bitmapMade(b);
       }},
      {"CreatePatternBrush", [&] { return DeleteObject(CreatePatternBrush(pattern)) != FALSE; }},
      {"CopyIcon", [&] { return iconMade(CopyIcon(icon)); }},
      {"GetIconInfo", [&] {
         ICONINFO parts{};
         // On failure there is nothing to delete, which means a bitmap made before the failing
         // allocation must already have been released by the call. The counts in the loop check
         // that.
         if (!GetIconInfo(icon, &parts)) return false;
         DeleteObject(parts.hbmColor);
         DeleteObject(parts.hbmMask);
         return true;
       }},
      {"CreateIconIndirect", [&] {
         // One bitmap serves as both mask and colour. The icon copies what it needs, so the
         // pattern remains owned by the test.
         ICONINFO parts{TRUE, 0, 0, pattern, pattern};
         return iconMade(CreateIconIndirect(&parts));
       }},
      {"RenderIcon", [&] {
         gdi::IconImage image;
         return gdi::RenderIcon(icon, &image);
       }},
      {"DrawStateA, a disabled icon", [&] {
         return DrawStateA(canvas.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 0, 0, 0, 0,
                           DST_ICON | DSS_DISABLED) != FALSE;
       }},
      {"DrawIconEx, scaled", [&] { return DrawIconEx(canvas.dc(), 0, 0, icon, 40, 40, 0, nullptr, DI_NORMAL) != FALSE; }},
      {"BitBlt within one surface", [&] { return BitBlt(canvas.dc(), 4, 4, 30, 30, canvas.dc(), 0, 0, SRCCOPY) != FALSE; }},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    // Taken anew for each call, so a leak is blamed on the call that caused it.
    const std::size_t objects = gdi::LiveGdiObjects(), icons = gdi::LiveIcons();
    int failures = 0;
    // A call that makes two pixel allocations fails at nth 1 and 2 and succeeds at 3, which ends
    // the loop with two failures. The bound of 20 stops a call that keeps failing.
    for (int nth = 1; nth < 20; ++nth) {
      fault::FailNthCall(fault::Point::PixelAllocation, nth);
      bool ok = call.run();
      // Zero switches the fault off before the checks, so it can't strike an allocation outside
      // the call under test.
      fault::FailNthCall(fault::Point::PixelAllocation, 0);
      EXPECT_EQ(gdi::LiveGdiObjects(), objects) << nth;
      EXPECT_EQ(gdi::LiveIcons(), icons) << nth;
      if (ok) break;  // fewer than nth allocations: it ran through
      ++failures;
    }
    // Guards against an empty pass: a call that made no pixel allocation would succeed at once and
    // test nothing.
    EXPECT_GT(failures, 0) << "no allocation was made to fail";
    // One more run without the fault shows that the earlier failures left no damage in the shared
    // canvas, icon or pattern.
    EXPECT_TRUE(call.run()) << "the call works with memory";
  }
  DeleteObject(pattern);
  DestroyIcon(icon);
}

}  // namespace
