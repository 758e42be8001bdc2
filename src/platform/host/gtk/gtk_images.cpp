/*
 * Turns the layer's icons, cursors and regions into what GTK, GDK and cairo take. Both icon
 * converters go through one rendering step and read its pixels as 32-bit words, alpha in the top
 * byte, then red, green and blue; they differ in the byte order they write, and keep the colours
 * unmultiplied. The cursor path renders by itself at the icon's own size, and it alone
 * premultiplies and enlarges by the screen's scale. The pixbuf, cursor and region returned are new
 * objects for the caller to release.
 */
#include <vector>

#include "platform/gdi/surface_dc.h"
#include "platform/host/gtk/gtk_host_impl.h"

namespace host {

namespace {

// The icon at its own size (0) or drawn for `size` pixels.
bool Render(HICON icon, int size, gdi::IconImage* image) {
  if (!icon) return false;
  bool ok = size > 0 ? gdi::RenderIconAtSize(icon, size, image) : gdi::RenderIcon(icon, image);
  // A picture without pixels counts as a failure, so the callers need no check of their own before
  // they allocate.
  return ok && !image->pixels.empty();
}

}  // namespace

GdkPixbuf* PixbufFromIcon(HICON icon, int size) {
  gdi::IconImage image;
  if (!Render(icon, size, &image)) return nullptr;
  int w = image.pixels.width();
  int h = image.pixels.height();
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
  if (!pixbuf) return nullptr;
  guchar* bytes = gdk_pixbuf_get_pixels(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = image.pixels.Row(y);
    guchar* out = bytes + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = row[x];
      // Bytes lie in memory as R, G, B, A: 0x80FF4020 is written as FF 40 20 80.
      out[4 * x + 0] = static_cast<guchar>(p >> 16);
      out[4 * x + 1] = static_cast<guchar>(p >> 8);
      out[4 * x + 2] = static_cast<guchar>(p);
      out[4 * x + 3] = static_cast<guchar>(p >> 24);
    }
  }
  return pixbuf;
}

// Writes A, R, G, B for each pixel, rows from the top without padding, in that order on any byte
// order of the machine. When rendering fails the outputs stay untouched.
bool IconArgbBytes(HICON icon, int size, int* width, int* height, std::vector<unsigned char>* bytes) {
  gdi::IconImage image;
  if (!Render(icon, size, &image)) return false;
  *width = image.pixels.width();
  *height = image.pixels.height();
  bytes->clear();
  bytes->reserve(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) * 4);
  for (int y = 0; y < *height; ++y) {
    const std::uint32_t* row = image.pixels.Row(y);
    for (int x = 0; x < *width; ++x)
      for (int shift : {24, 16, 8, 0}) bytes->push_back(static_cast<unsigned char>(row[x] >> shift));
  }
  return true;
}

GdkCursor* CursorFromHandle(GdkDisplay* display, HCURSOR cursor) {
  // SetCursor(NULL) hides the pointer, as on the platform.
  if (!cursor) return gdk_cursor_new_from_name(display, "none");
  gdi::IconImage image;
  if (!gdi::RenderIcon(reinterpret_cast<HICON>(cursor), &image) || image.pixels.empty())
    return gdk_cursor_new_from_name(display, "default");
  int w = image.pixels.width();
  int h = image.pixels.height();
  // As large as the windows' pixels: n x n device pixels each at a scale of n.
  int scale = ScreenScale();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
  unsigned char* bytes = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h * scale; ++y) {
    // Each source pixel is repeated, not smoothed: at a scale of 2, rows 0 and 1 both read source
    // row 0.
    const std::uint32_t* row = image.pixels.Row(y / scale);
    auto* out = reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w * scale; ++x) {
      std::uint32_t p = row[x / scale];
      std::uint32_t a = p >> 24;
      // Adding 127 rounds to the nearest value: c = 3 with a = 128 gives 511 / 255 = 2, where
      // plain division would give 1.
      auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };  // cairo wants premultiplied
      out[x] = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(surface);
  // With the device scale set, the surface measures w x h again, so the hotspot goes in unscaled.
  cairo_surface_set_device_scale(surface, scale, scale);
  GdkCursor* result = gdk_cursor_new_from_surface(display, surface, image.hotspot.x, image.hotspot.y);
  cairo_surface_destroy(surface);
  return result;
}

cairo_region_t* CairoRegion(const gdi::Region& region) {
  std::vector<cairo_rectangle_int_t> rects;
  // Right and bottom edges are exclusive: 10, 20, 30, 25 becomes a 20 x 5 rectangle at 10, 20.
  for (const RECT& r : region.Rects())
    rects.push_back({static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                     static_cast<int>(r.bottom - r.top)});
  return cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size()));
}

}  // namespace host
