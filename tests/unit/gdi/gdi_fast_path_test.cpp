// The row-at-a-time blits and icon runs against the general per-pixel code:
// each scenario runs twice, once with the fast paths forced off, and every
// destination pixel (alpha byte included) must come out the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "gdi_support.h"
#include "platform/gdi/device_contexts.h"
#include "platform/gdi/fast_paths.h"

namespace {

// Deterministic noise, different per seed.
class Noise {
 public:
  // A zero state would stay zero through all three shift-and-xor steps, so the added 1 keeps seed
  // 0 usable. The seeds passed in these tests, 3, 7 and 11, also give a non-zero state.
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

 private:
  std::uint32_t state_;
};

enum class Kind { Dib, Device, Mono, Window, Self };

const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::Dib: return "Dib";
    case Kind::Device: return "Device";
    case Kind::Mono: return "Mono";
    case Kind::Window: return "Window";
    case Kind::Self: return "Self";
  }
  return "?";
}

// A bitmap of noise: bottom-up DIB section, device bitmap, or 1-bpp.
HBITMAP NoiseBitmap(Kind kind, int width, int height, std::uint32_t seed) {
  // The same seed gives the same pixels again, which lets two separate runs start from equal
  // bitmaps. The caller owns the returned handle.
  Noise noise(seed);
  if (kind == Kind::Dib) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // At 32 bits per pixel a row needs no padding, so one index over width * height reaches the
    // whole section.
    for (int i = 0; i < width * height; ++i) static_cast<std::uint32_t*>(bits)[i] = noise.Next();
    return dib;
  }
  gdi::Surface pixels(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t v = noise.Next();
      // A 1-bpp bitmap takes one noise bit as plain black or white. Other kinds keep the full
      // 32-bit value, so the alpha byte is noise too and a path that drops or alters it shows up.
      pixels.SetPixel(x, y, kind == Kind::Mono ? ((v >> 7) & 1 ? 0xFFFFFFu : 0u) : v);
    }
  return gdi::CreateBitmapFromSurface(std::move(pixels), kind == Kind::Mono ? 1 : 32);
}

// A clip with a hole and a separate piece, so several rectangles per band.
void ClipAwkwardly(HDC dc) {
  HRGN clip = CreateRectRgn(1, 2, 30, 19);
  HRGN extra = CreateRectRgn(33, 0, 36, 40);
  CombineRgn(clip, clip, extra, RGN_OR);
  // SelectClipRgn copies the region, so both handles can be deleted at once while the clip stays
  // in force.
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  DeleteObject(extra);
  // The hole lies inside the first rectangle. The next call cuts out column 20, splitting the rows
  // there once more with a gap one pixel wide.
  ExcludeClipRect(dc, 7, 5, 13, 11);
  ExcludeClipRect(dc, 20, 0, 21, 40);
}

constexpr int kWidth = 37, kHeight = 23;

// A destination to draw on and a way to read all of it back.
class Destination {
 public:
  Destination(Kind kind, std::uint32_t seed) : kind_(kind) {
    if (kind == Kind::Window) {
      // The surface is 41 by 27 but the visible rectangle starts at (2, 1) and is 37 by 23. That
      // leaves a border of noise that a drawing call must not touch, and Pixels reads the border
      // back as well.
      surface_ = gdi::Surface(kWidth + 4, kHeight + 4);
      Noise noise(seed);
      for (int y = 0; y < surface_.height(); ++y)
        for (int x = 0; x < surface_.width(); ++x) surface_.SetPixel(x, y, noise.Next());
      gdi::Region visible(RECT{2, 1, kWidth + 2, kHeight + 1});
      visible.Subtract(gdi::Region(RECT{10, 12, 18, 30}));  // a child's place
      // The DC is given the address of this object's own surface, so drawing and Pixels work on
      // the same memory and the object has to stay where it is while the DC exists.
      dc_ = gdi::CreateSurfaceDC(&surface_, POINT{2, 1}, visible);
    } else {
      bitmap_ = NoiseBitmap(kind, kWidth, kHeight, seed);
      dc_ = CreateCompatibleDC(nullptr);
      old_ = SelectObject(dc_, bitmap_);
    }
    // Text and background colour decide what a 1-bpp source turns into on a colour destination.
    // The three channels differ within each colour, so swapped channels would be noticed.
    SetTextColor(dc_, RGB(0x12, 0xE4, 0x71));
    SetBkColor(dc_, RGB(0xA9, 0x3C, 0xF0));
    ClipAwkwardly(dc_);
    // The origin moves after the clip is set, so the clip coordinates above are still device
    // pixels. From here on logical (x, y) lands on device (x + 1, y - 2).
    SetViewportOrgEx(dc_, 1, -2, nullptr);
  }
  ~Destination() {
    // A bitmap has to leave the DC before it can be deleted. For a window both handles are null
    // and just the DC goes, while the surface lives until the members are destroyed.
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
    if (bitmap_) DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  std::vector<std::uint32_t> Pixels() const {
    // Pixels come out row by row from the top, so an index in a failure message converts back with
    // the surface width. For a window, 41 wide, pixel 100 is x = 18, y = 2.
    const gdi::Surface& s = kind_ == Kind::Window ? surface_ : *gdi::BitmapPixels(bitmap_);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) out.push_back(s.Pixel(x, y));
    return out;
  }

 private:
  Kind kind_;
  gdi::Surface surface_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Runs `draw` on a fresh destination with the fast paths on or off.
template <typename Draw>
std::vector<std::uint32_t> DrawOnce(Kind dest, bool general, Draw draw) {
  // The switch is global, so it is set before the destination exists and turned back on at the
  // end, leaving later tests with the fast paths enabled.
  gdi::UseFastPaths(!general);
  std::vector<std::uint32_t> pixels;
  {
    // The fixed seed makes both runs draw over identical noise. Without that the comparison would
    // mean nothing.
    Destination target(dest, 7);
    draw(target.dc());
    pixels = target.Pixels();
  }
  gdi::UseFastPaths(true);
  return pixels;
}

void ExpectSamePixels(const std::vector<std::uint32_t>& fast, const std::vector<std::uint32_t>& general) {
  ASSERT_EQ(fast.size(), general.size());
  int differing = 0;
  // The counter goes up for each differing pixel, but the first three alone are printed, so a
  // wholly wrong picture doesn't flood the log.
  for (std::size_t i = 0; i < fast.size(); ++i)
    if (fast[i] != general[i] && ++differing <= 3)
      ADD_FAILURE() << "pixel " << i << ": fast " << std::hex << fast[i] << ", general " << general[i];
  EXPECT_EQ(differing, 0);
}

struct NamedRop {
  const char* name;
  DWORD rop;
};

using BlitParam = std::tuple<Kind, Kind, NamedRop>;  // source, destination, rop
class FastBlit : public ::testing::TestWithParam<BlitParam> {};

TEST_P(FastBlit, MatchesTheGeneralPath) {
  const auto [sourceKind, destKind, rop] = GetParam();
  auto draw = [&](HDC dest) {
    // Larger than the source, and reaching past it on the left and bottom.
    auto blit = [&](HDC from) {
      // This asks for source columns -2 to 40 and rows 5 to 27 of a 29 by 19 bitmap, so pixels are
      // missing on the right as well.
      BitBlt(dest, -3, 2, kWidth + 6, kHeight, from, -2, 5, rop.rop);
      // The source part of this one lies wholly inside the bitmap, while its top falls above the
      // destination: logical row -1 is device row -3.
      BitBlt(dest, 4, -1, 20, 9, from, 3, 1, rop.rop);
    };
    // With one DC as source and target the rectangles overlap. The first blit moves pixels left by
    // 1 and up by 3, the second right by 1 and up by 2, so a copy in the wrong order would read
    // pixels already overwritten.
    if (sourceKind == Kind::Self) {
      blit(dest);
      return;
    }
    HBITMAP bitmap = NoiseBitmap(sourceKind, 29, 19, 3);
    HDC from = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(from, bitmap);
    // On a 1-bpp destination GDI turns source pixels of the source DC's background colour white
    // and the rest black, so this colour affects the result.
    SetBkColor(from, RGB(0x55, 0x66, 0x77));
    blit(from);
    SelectObject(from, old);
    DeleteDC(from);
    DeleteObject(bitmap);
  };
  // The compiler may evaluate the two arguments in either order. That does no harm, as each run
  // sets the switch itself and builds its own bitmaps.
  ExpectSamePixels(DrawOnce(destKind, false, draw), DrawOnce(destKind, true, draw));
}

// Four sources, four destinations and four raster operations give 64 cases, named like
// DibToWindow_SRCCOPY.
INSTANTIATE_TEST_SUITE_P(
    Gdi, FastBlit,
    ::testing::Combine(::testing::Values(Kind::Dib, Kind::Device, Kind::Mono, Kind::Self),
                       ::testing::Values(Kind::Dib, Kind::Device, Kind::Window, Kind::Mono),
                       ::testing::Values(NamedRop{"SRCCOPY", SRCCOPY}, NamedRop{"SRCAND", SRCAND},
                                         NamedRop{"SRCPAINT", SRCPAINT}, NamedRop{"SRCINVERT", SRCINVERT})),
    [](const auto& test) {
      return std::string(NameOf(std::get<0>(test.param))) + "To" + NameOf(std::get<1>(test.param)) + "_" +
             std::get<2>(test.param).name;
    });

// Icons whose rows mix transparent, opaque and in-between stretches.
enum class IconKind { Alpha, Masked };

HICON NoiseIcon(IconKind kind, int width, int height) {
  Noise noise(11);
  std::vector<std::uint32_t> color(static_cast<std::size_t>(width * height));
  std::vector<bool> ones(color.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * width + x);
      // Stretches are three pixels long and shift with the row. Row 0 starts with bands 0, 1, 2
      // and row 1 with 1, 2, 0, so runs begin at different columns.
      const int band = (x / 3 + y) % 3;
      const std::uint32_t v = noise.Next();
      if (kind == IconKind::Alpha) {
        // Transparent, opaque, then every alpha in between somewhere.
        std::uint32_t alpha = band == 0 ? 0 : band == 1 ? 255 : (i * 7) & 0xFF;
        color[i] = (v & 0xFFFFFFu) | alpha << 24;
      } else {
        // Covered, left alone (white mask, black colour), inverted.
        color[i] = band == 1 ? 0 : (v & 0xFFFFFFu);
        // For an alpha icon this is skipped and the mask stays zero throughout, leaving the alpha
        // byte to decide.
        ones[i] = band != 0;
      }
    }
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  // The negative height makes the rows top-down, so the index into the colour list is also the
  // index into the bits.
  bmi.bmiHeader.biHeight = -height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  for (std::size_t i = 0; i < color.size(); ++i) static_cast<std::uint32_t*>(bits)[i] = color[i];
  gdi::Surface mask(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      mask.SetPixel(x, y, ones[static_cast<std::size_t>(y * width + x)] ? 0xFFFFFFu : 0u);
  info.hbmMask = gdi::CreateBitmapFromSurface(std::move(mask), 1);
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

using IconParam = std::tuple<IconKind, Kind>;
class FastIcon : public ::testing::TestWithParam<IconParam> {};

TEST_P(FastIcon, MatchesTheGeneralPath) {
  const auto [iconKind, destKind] = GetParam();
  HICON icon = NoiseIcon(iconKind, 32, 16);
  ASSERT_TRUE(icon);
  auto draw = [&](HDC dest) {
    // Twice, partly off the left, then over the first: the second draw
    // reuses what the first one worked out.
    DrawIconEx(dest, -4, 3, icon, 0, 0, 0, nullptr, DI_NORMAL);
    // With the shifted origin the first icon starts at device (-3, 1) and this one at (7, -3), so
    // it loses its top three rows and its last two columns on the 37-pixel-wide bitmaps.
    DrawStateA(dest, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 6, -1, 0, 0, DST_ICON | DSS_NORMAL);
  };
  ExpectSamePixels(DrawOnce(destKind, false, draw), DrawOnce(destKind, true, draw));
  DestroyIcon(icon);
}

INSTANTIATE_TEST_SUITE_P(Gdi, FastIcon,
                         ::testing::Combine(::testing::Values(IconKind::Alpha, IconKind::Masked),
                                            ::testing::Values(Kind::Dib, Kind::Device, Kind::Window, Kind::Mono)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param) == IconKind::Alpha ? "Alpha" : "Masked") +
                                  "On" + NameOf(std::get<1>(test.param));
                         });

}  // namespace
