// The blit and icon paths at the graphics level. Argument 1 runs the general
// per-pixel code instead of the fast paths, for comparison in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/gdi/device_contexts.h"
#include "platform/gdi/fast_paths.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace {

constexpr int kMaskWidth = 1223, kMaskHeight = 869;  // the launcher's mask

HBITMAP Section(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as the mask scan uses
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// A bitmap with stripes, so rows are not all alike.
HBITMAP Stripes(int width, int height, int bitsPerPixel) {
  gdi::Surface pixels(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels.SetPixel(x, y, ((x / 7 + y / 5) & 1) ? 0xFFFFFFu : (bitsPerPixel == 1 ? 0u : 0x80123456u));
  return gdi::CreateBitmapFromSurface(std::move(pixels), bitsPerPixel);
}

class Forced {
 public:
  explicit Forced(const benchmark::State& state) { gdi::UseFastPaths(state.range(0) == 0); }
  ~Forced() { gdi::UseFastPaths(true); }
};

// Source bitmap of `bitsPerPixel` copied whole into a DIB section with `rop`.
void BlitIntoSection(benchmark::State& state, int bitsPerPixel, DWORD rop) {
  Forced forced(state);
  HBITMAP source = Stripes(kMaskWidth, kMaskHeight, bitsPerPixel);
  void* bits = nullptr;
  HBITMAP dest = Section(kMaskWidth, kMaskHeight, &bits);
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFrom = SelectObject(from, source);
  HGDIOBJ oldTo = SelectObject(to, dest);
  for (auto _ : state) {
    BitBlt(to, 0, 0, kMaskWidth, kMaskHeight, from, 0, 0, rop);
    benchmark::DoNotOptimize(bits);
  }
  state.SetItemsProcessed(state.iterations() * kMaskWidth * kMaskHeight);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(source);
  DeleteObject(dest);
}

void BM_BlitMonoToSection(benchmark::State& state) { BlitIntoSection(state, 1, SRCCOPY); }
BENCHMARK(BM_BlitMonoToSection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BlitColourToSection(benchmark::State& state) { BlitIntoSection(state, 32, SRCCOPY); }
BENCHMARK(BM_BlitColourToSection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BlitColourAndToSection(benchmark::State& state) { BlitIntoSection(state, 32, SRCAND); }
BENCHMARK(BM_BlitColourAndToSection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A round 44 x 41 icon with a soft edge: transparent corners, an opaque
// middle and a ring of blended pixels, like a button's glyph.
HICON SoftIcon() {
  constexpr int w = 44, h = 41;
  void* bits = nullptr;
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = Section(w, h, &bits);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double r = std::hypot(x - w / 2.0 + 0.5, y - h / 2.0 + 0.5);
      int alpha = static_cast<int>(std::lround(std::clamp((19.0 - r) * 64.0, 0.0, 255.0)));
      pixels[y * w + x] = static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(x * 5) << 16 | 0x3070;
    }
  info.hbmMask = CreateBitmap(w, h, 1, 1, nullptr);
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

// Drawn at its own size into a window DC whose visible part has a hole.
void BM_DrawIconOnWindow(benchmark::State& state) {
  Forced forced(state);
  HICON icon = SoftIcon();
  gdi::Surface surface(300, 200);
  surface.Fill(0x00C0C0C0);
  gdi::Region visible(RECT{100, 50, 144, 91});
  visible.Subtract(gdi::Region(RECT{130, 80, 140, 91}));
  HDC dc = gdi::CreateSurfaceDC(&surface, POINT{100, 50}, visible);
  for (auto _ : state) {
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 0, 0, 44, 41, DST_ICON | DSS_NORMAL);
    benchmark::DoNotOptimize(surface.Memory());
  }
  DeleteDC(dc);
  DestroyIcon(icon);
}
BENCHMARK(BM_DrawIconOnWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
