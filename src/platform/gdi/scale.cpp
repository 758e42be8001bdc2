/*
 * Resamples a surface to a new size, either by picking single source pixels or by blending the
 * four around each sample point. An empty source gives a zeroed surface of the size asked for.
 */
#include <algorithm>
#include <cmath>

#include "platform/gdi/icon_object.h"

namespace gdi::detail {

Surface ScaleSurface(const Surface& source, int width, int height, bool bilinear) {
  Surface out(width, height);
  if (source.empty() || out.empty()) return out;
  const int sw = source.width(), sh = source.height();
  if (!bilinear) {
    for (int y = 0; y < height; ++y) {
      // Rounds down, so 2 rows stretched to 4 are read as 0, 0, 1, 1. The product is 64-bit so
      // that large sizes do not overflow.
      const std::uint32_t* row = source.Row(static_cast<int>(static_cast<long long>(y) * sh / height));
      std::uint32_t* d = out.Row(y);
      for (int x = 0; x < width; ++x) d[x] = row[static_cast<long long>(x) * sw / width];
    }
    return out;
  }
  // Interpolate premultiplied values so transparent pixels do not bleed their colour.
  auto premultiplied = [](std::uint32_t p, int channel) {
    double a = (p >> 24) / 255.0;
    return channel == 3 ? static_cast<double>(p >> 24) : ((p >> (channel * 8)) & 0xFF) * a;
  };
  for (int y = 0; y < height; ++y) {
    // Maps pixel centre to pixel centre. From 2 rows to 4, the positions are -0.25, 0.25, 0.75 and
    // 1.25; the clamp makes the outer two 0 and 1, so no sample leaves the source.
    double fy = std::clamp((y + 0.5) * sh / height - 0.5, 0.0, sh - 1.0);
    int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
    double wy = fy - y0;
    std::uint32_t* d = out.Row(y);
    for (int x = 0; x < width; ++x) {
      double fx = std::clamp((x + 0.5) * sw / width - 0.5, 0.0, sw - 1.0);
      int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, sw - 1);
      double wx = fx - x0;
      std::uint32_t p00 = source.Pixel(x0, y0), p10 = source.Pixel(x1, y0);
      std::uint32_t p01 = source.Pixel(x0, y1), p11 = source.Pixel(x1, y1);
      double v[4];
      for (int c = 0; c < 4; ++c)
        v[c] = (premultiplied(p00, c) * (1 - wx) + premultiplied(p10, c) * wx) * (1 - wy) +
               (premultiplied(p01, c) * (1 - wx) + premultiplied(p11, c) * wx) * wy;
      double a = v[3];
      std::uint32_t pixel = static_cast<std::uint32_t>(std::lround(a)) << 24;
      // Undoes the premultiplying, and skips it at zero alpha, where it would divide by zero.
      // Opaque red blended evenly with a clear pixel has a = 127.5 and red 127.5, which gives back
      // red 255 at alpha 128.
      if (a > 0)
        for (int c = 0; c < 3; ++c)
          pixel |= static_cast<std::uint32_t>(std::clamp<long>(std::lround(v[c] * 255.0 / a), 0, 255)) << (c * 8);
      d[x] = pixel;
    }
  }
  return out;
}

}  // namespace gdi::detail
