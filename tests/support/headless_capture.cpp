// What a person would see of a headless top-level window: its surface with
// everything outside its shape transparent.
#include <cairo.h>

#include "support/headless_host.h"

namespace host {

// An unknown window, or one that has not presented yet, gives an empty surface. The shape is
// tested in the frame's own pixel coordinates, with 0,0 at its top left.
gdi::Surface HeadlessHost::Capture(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  if (it == windows_.end() || !it->second.frame) return gdi::Surface();
  const WindowRecord& w = it->second;
  const gdi::Surface& source = *w.frame;
  gdi::Surface out(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y) {
    const std::uint32_t* from = source.Row(y);
    std::uint32_t* to = out.Row(y);
    for (int x = 0; x < source.width(); ++x) {
      bool inside = !w.shaped || w.shape.Contains(x, y);
      // Alpha is forced on inside the shape, so a presented 0x00123456 is captured as 0xFF123456;
      // outside, colour and alpha both become 0.
      to[x] = inside ? (from[x] | 0xFF000000u) : 0;
    }
  }
  return out;
}

// Returns false without touching the path when Capture has nothing to give.
bool HeadlessHost::WritePng(HWND hwnd, const std::string& path) const {
  gdi::Surface pixels = Capture(hwnd);
  if (pixels.empty()) return false;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width(), pixels.height());
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  cairo_surface_flush(image);
  for (int y = 0; y < pixels.height(); ++y) {
    // Cairo's stride is in bytes, so the row offset is added before the cast to 32-bit pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < pixels.width(); ++x) row[x] = pixels.Pixel(x, y);  // opaque or fully clear: no premultiply needed
  }
  // The pixels were written behind cairo's back; it must be told before it reads them for the PNG.
  cairo_surface_mark_dirty(image);
  bool ok = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(image);
  return ok;
}

}  // namespace host
