// Fonts and text through Pango. Glyphs are rendered as coverage into a
// temporary A8 image and laid onto the target through the DC's clip, so row
// order, clipping and 1-bpp targets are handled in one place.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/device_contexts.h"

// After the platform's types: glib defines TRUE and FALSE as macros.
#include <pango/pangocairo.h>

namespace gdi::detail {
namespace {

// Pango tries the comma-separated families in order, so a glyph the first one lacks is taken from
// a later one.
constexpr const char* kSansFamilies = "DejaVu Sans,WenQuanYi Micro Hei";
constexpr const char* kMonoFamilies = "DejaVu Sans Mono,WenQuanYi Micro Hei Mono,WenQuanYi Micro Hei";
constexpr int kDefaultEmPixels = 11;

// One context, built on the first call and kept, serves both measuring and painting. A second one
// with other options could give widths that do not match the glyphs drawn.
PangoContext* Context() {
  static PangoContext* context = [] {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* created = pango_font_map_create_context(map);
    // The context holds its own reference to the font map, so ours can go.
    g_object_unref(map);
    pango_cairo_context_set_resolution(created, 96);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(created, options);
    cairo_font_options_destroy(options);
    return created;
  }();
  return context;
}

std::string Lower(std::string s) {
  // The cast keeps bytes above 127 in the range tolower accepts; a plain negative char would be
  // undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The names are read once and kept in lower case, so the match ignores case, and a family
// installed after the first call is not found.
bool Installed(const std::string& family) {
  static const std::set<std::string> families = [] {
    std::set<std::string> names;
    PangoFontFamily** list = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_context_get_font_map(Context()), &list, &count);
    for (int i = 0; i < count; ++i) names.insert(Lower(pango_font_family_get_name(list[i])));
    // Only the array is ours to free; the families in it belong to the font map.
    g_free(list);
    return names;
  }();
  return families.count(Lower(family)) != 0;
}

// A face that is not installed (the platform's own faces) falls back to the
// sans family, with the CJK family behind it.
std::string FamiliesFor(const LOGFONTA& logfont) {
  // A face name may fill all LF_FACESIZE bytes with no terminator, hence strnlen.
  std::string face(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE));
  // The low two bits hold the pitch, and 1 means fixed; the family bits above them are ignored.
  bool fixed = (logfont.lfPitchAndFamily & 3) == 1;
  std::string fallback = fixed ? kMonoFamilies : kSansFamilies;
  // A name with a comma would be read by Pango as a list of families, so it goes to the fallback.
  // An installed face still gets the fallback list behind it, for glyphs it lacks.
  if (!face.empty() && face.find(',') == std::string::npos && Installed(face)) return face + "," + fallback;
  return fallback;
}

// Cell height over character height of the family, for positive lfHeight.
double CellToEmRatio(const std::string& families) {
  PangoFontDescription* probe = pango_font_description_from_string("");
  pango_font_description_set_family(probe, families.c_str());
  // A large probe size keeps the rounding error in the ratio small.
  pango_font_description_set_absolute_size(probe, 1000.0 * PANGO_SCALE);
  PangoFontMetrics* metrics = pango_context_get_metrics(Context(), probe, nullptr);
  double cell = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
  pango_font_metrics_unref(metrics);
  pango_font_description_free(probe);
  // This is the factor that turns a cell height into a character height. If the probe's ascent and
  // descent add up to 1170 pixels, it is 1000 / 1170 = 0.855, and an lfHeight of 13 becomes an em
  // of about 11.1. Empty metrics give 1.0 instead of a division by zero.
  return cell > 0 ? 1000.0 * PANGO_SCALE / cell : 1.0;
}

// Made on first use: finding the installed faces reads the whole font
// configuration, which a window that only names its font should not wait for.
const PangoFontDescription* DescriptionOf(FontObject& font) {
  // The description is made from logfont once and belongs to the font, so a later change to
  // logfont would have no effect on it.
  if (font.description) return font.description;
  const LOGFONTA& logfont = font.logfont;
  std::string families = FamiliesFor(logfont);
  font.description = pango_font_description_new();
  pango_font_description_set_family(font.description, families.c_str());
  // Weight 0 means "not specified" and becomes normal; other values are held to 100..1000, the
  // range Pango takes.
  int weight = logfont.lfWeight == 0 ? FW_NORMAL : std::clamp<int>(logfont.lfWeight, 100, 1000);
  pango_font_description_set_weight(font.description, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(font.description, logfont.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // Negative heights are character heights, positive ones cell heights.
  double em = kDefaultEmPixels;
  // -11 gives an em of 11 pixels, +13 is scaled down by the cell ratio, and 0 keeps the default.
  // The value is negated as a double, so even the smallest LONG cannot overflow.
  if (logfont.lfHeight < 0)
    em = -static_cast<double>(logfont.lfHeight);
  else if (logfont.lfHeight > 0)
    em = logfont.lfHeight * CellToEmRatio(families);
  em = std::clamp(em, 1.0, 2000.0);
  pango_font_description_set_absolute_size(font.description, em * PANGO_SCALE);
  return font.description;
}

// Pango needs valid UTF-8. Bad bytes are replaced, which can change the length, so byte offsets
// must be taken from the result and not from the caller's text.
std::string Valid(const char* text, std::size_t length) {
  gchar* valid = g_utf8_make_valid(text, static_cast<gssize>(length));
  std::string out(valid);
  g_free(valid);
  return out;
}

// A font handle that no longer resolves falls back to the stock system font, which must exist
// because the result is dereferenced unchecked.
FontObject& FontOf(const DeviceContext& dc) {
  FontObject* font = Find<FontObject>(dc.state.font);
  if (!font) font = Find<FontObject>(GetStockObject(SYSTEM_FONT));
  return *font;
}

// Reads font.description directly, so Measure or DescriptionOf must have run for this font first.
// The caller owns the layout and must unref it.
PangoLayout* NewLayout(const FontObject& font, const std::string& text) {
  PangoLayout* layout = pango_layout_new(Context());
  pango_layout_set_font_description(layout, font.description);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return layout;
}

// The logical width is the advance and not the ink, so spaces at the end count too.
int LayoutWidth(const FontObject& font, const std::string& text) {
  PangoLayout* layout = NewLayout(font, text);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.width;
}

// Every use of a font starts here, which also makes its description.
void Measure(FontObject& font) {
  if (font.measured) return;
  PangoFontMetrics* metrics = pango_context_get_metrics(Context(), DescriptionOf(font), nullptr);
  // The cell is the rounded sum, so an 11-pixel face gets a 13-pixel cell.
  int ascent = pango_font_metrics_get_ascent(metrics);
  // With an ascent of 10.4 and a descent of 2.4, separate rounding would give 10 + 2 = 12; the sum
  // 12.8 gives 13, and the descent takes what is left, 3.
  int cell = PANGO_PIXELS(ascent + pango_font_metrics_get_descent(metrics));
  font.ascent = PANGO_PIXELS(ascent);
  font.descent = std::max(0, cell - font.ascent);
  pango_font_metrics_unref(metrics);
  // The average of the 52 Latin letters, rounded, as the platform computes it.
  int letters = LayoutWidth(font, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // Adding 26, half of 52, rounds to nearest: 300 pixels give 326 / 52 = 6.
  font.aveCharWidth = (letters + 26) / 52;
  font.maxCharWidth = std::max({LayoutWidth(font, "W"), LayoutWidth(font, "M"), LayoutWidth(font, "\xE4\xB8\x80")});
  font.measured = true;
}

// Lays one line's glyphs onto the target: `x` is the line's left edge and
// `top` the top of its cell, both in surface coordinates.
void PaintLine(const Target& target, const DeviceContext& dc, const FontObject& font, PangoLayoutLine* line,
               int x, int top, const Region& clip) {
  PangoRectangle ink, logical;
  pango_layout_line_get_pixel_extents(line, &ink, &logical);
  const int cell = font.ascent + font.descent;
  // The background covers the whole cell and comes before the ink test below, because a line of
  // spaces has no ink but still needs its background.
  if (dc.state.bkMode == OPAQUE && logical.width > 0) {
    Region background(RECT{x, top, x + logical.width, top + cell});
    background.Intersect(clip);
    for (const RECT& r : background.Rects()) FillPixels(target, r, TargetPixel(target, dc.state.bkColor));
  }
  if (ink.width <= 0 || ink.height <= 0) return;
  // Ink rectangles are relative to the origin on the baseline.
  int left = std::min(ink.x, logical.x) - 1;
  int right = std::max(ink.x + ink.width, logical.x + logical.width) + 1;
  // Rows count down from the baseline, so `up` is negative: an ascent of 10 with ink starting at
  // -8 gives -11. The extra pixel on each side leaves room for antialiased edges.
  int up = std::min(ink.y, -font.ascent) - 1;
  int down = std::max(ink.y + ink.height, font.descent) + 1;
  int width = right - left, height = down - up;
  cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(coverage);
  // Puts the baseline origin inside the image; with `up` at -11 the baseline lies on row 11.
  cairo_move_to(cr, -left, -up);
  pango_cairo_show_layout_line(cr, line);
  cairo_destroy(cr);
  // Cairo must finish its pending drawing before the bytes are read directly.
  cairo_surface_flush(coverage);
  const unsigned char* data = cairo_image_surface_get_data(coverage);
  const int stride = cairo_image_surface_get_stride(coverage);
  // Surface position of the image's top left pixel. With top 100, ascent 10 and up -11, row 0
  // lands on 99, one above the cell.
  const int originX = x + left, originY = top + font.ascent + up;

  Region area(RECT{originX, originY, originX + width, originY + height});
  // After this, each pixel visited lies both in the coverage image and in the clip, which the
  // unchecked indexing below relies on.
  area.Intersect(clip);
  const std::uint32_t color = TargetPixel(target, dc.state.textColor);
  for (const RECT& r : area.Rects())
    for (int sy = r.top; sy < r.bottom; ++sy) {
      std::uint32_t* d = target.surface->Row(sy);
      const unsigned char* a = data + static_cast<std::ptrdiff_t>(sy - originY) * stride;
      for (int sx = r.left; sx < r.right; ++sx) {
        std::uint32_t cover = a[sx - originX];
        if (!cover) continue;
        if (target.mono) {
          // One-bit targets cannot blend, so coverage of half or more sets the pixel and less
          // leaves it.
          if (cover >= 128) d[sx] = color;
          continue;
        }
        std::uint32_t out = target.keepAlpha ? (d[sx] & 0xFF000000u) : 0u;
        for (int shift = 0; shift < 24; shift += 8) {
          std::uint32_t c = (color >> shift) & 0xFF, b = (d[sx] >> shift) & 0xFF;
          // Blends each channel, with 127 added to round to nearest. Black at cover 128 over white
          // gives (255 * 127 + 127) / 255 = 127.
          out |= ((c * cover + b * (255 - cover) + 127) / 255) << shift;
        }
        d[sx] = out;
      }
    }
  cairo_surface_destroy(coverage);
}

// `line` is borrowed from its PangoLayout, which must stay alive as long as this is used.
struct Line {
  PangoLayoutLine* line;
  int width;
};

}  // namespace

FontObject::~FontObject() {
  // A font that was never measured or drawn with has no description.
  if (description) pango_font_description_free(description);
}

// Only copies the request; DescriptionOf and Measure fill in the rest on first use.
std::unique_ptr<FontObject> MakeFont(const LOGFONTA& logfont) {
  auto font = std::make_unique<FontObject>();
  font->logfont = logfont;
  return font;
}

LOGFONTA StockLogFont(bool fixedPitch) {
  LOGFONTA logfont;
  // Negative, so it is a character height and skips the cell ratio probe.
  logfont.lfHeight = -kDefaultEmPixels;
  logfont.lfWeight = FW_NORMAL;
  logfont.lfPitchAndFamily = fixedPitch ? 1 : 0;
  std::strcpy(logfont.lfFaceName, fixedPitch ? "DejaVu Sans Mono" : "DejaVu Sans");
  return logfont;
}

}  // namespace gdi::detail

using namespace gdi;
using namespace gdi::detail;

HFONT CreateFontIndirectA(const LOGFONTA* logfont) {
  if (!logfont) return nullptr;
  return AddObject<HFONT>(MakeFont(*logfont));
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
  DeviceContext* dc = DcOf(hdc);
  if (!dc || !metrics) return FALSE;
  FontObject& font = FontOf(*dc);
  Measure(font);
  *metrics = {};
  metrics->tmAscent = font.ascent;
  metrics->tmDescent = font.descent;
  metrics->tmHeight = font.ascent + font.descent;
  double em = pango_font_description_get_size(font.description) / static_cast<double>(PANGO_SCALE);
  // Leading is the part of the cell beyond the em: a 13-pixel cell with an 11-pixel em gives 2.
  metrics->tmInternalLeading = std::max(0, metrics->tmHeight - static_cast<LONG>(em + 0.5));
  metrics->tmAveCharWidth = font.aveCharWidth;
  metrics->tmMaxCharWidth = font.maxCharWidth;
  metrics->tmWeight = font.logfont.lfWeight ? font.logfont.lfWeight : FW_NORMAL;
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size) {
  DeviceContext* dc = DcOf(hdc);
  // A null text is accepted only with length 0. Unlike in DrawTextA, a negative length is an error
  // here.
  if (!dc || !size || (!text && length > 0) || length < 0) return FALSE;
  FontObject& font = FontOf(*dc);
  Measure(font);
  // Empty text has no width, but the height below is still a full cell.
  size->cx = length ? LayoutWidth(font, Valid(text, static_cast<std::size_t>(length))) : 0;
  size->cy = font.ascent + font.descent;
  return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  Target target;
  if (!TargetOf(hdc, &target) || (!text && length > 0) || length < 0) return FALSE;
  const DeviceContext& dc = *DcOf(hdc);
  FontObject& font = FontOf(dc);
  Measure(font);
  if (length == 0) return TRUE;
  PangoLayout* layout = NewLayout(font, Valid(text, static_cast<std::size_t>(length)));
  // Only the layout's first line is painted, with y as the top of its cell. The line belongs to
  // the layout, so the unref has to come after.
  PaintLine(target, dc, font, pango_layout_get_line_readonly(layout, 0), x + target.offset.x, y + target.offset.y,
            target.clip);
  g_object_unref(layout);
  return TRUE;
}

// Works in stages: strip the prefix marks, split into paragraphs, let Pango break them into lines,
// then measure or paint. Returns a height in pixels, or 0 on failure and for empty text drawn
// without an alignment flag.
int DrawTextA(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format) {
  Target target;
  if (!rect || !text || !TargetOf(hdc, &target)) return 0;
  const DeviceContext& dc = *DcOf(hdc);
  FontObject& font = FontOf(dc);
  Measure(font);
  std::size_t size = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
  std::string raw = Valid(text, size);

  // "&x" underlines x, "&&" is one "&".
  std::string shown;
  std::size_t underline = std::string::npos;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // "&File && x" becomes "File & x" with the underline at offset 0. Only the first mark counts,
    // and a single "&" at the very end stays as text.
    if (!(format & DT_NOPREFIX) && raw[i] == '&' && i + 1 < raw.size()) {
      ++i;
      if (raw[i] != '&' && underline == std::string::npos) underline = shown.size();
    }
    shown += raw[i];
  }

  std::vector<std::pair<std::string, std::size_t>> paragraphs;  // text, offset in `shown`
  if (format & DT_SINGLELINE) {
    std::string joined;
    std::size_t moved = std::string::npos;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == '\r' || shown[i] == '\n') continue;
      // Dropped line breaks shift the underline: in "a\nb" an underline at 2 moves to 1. If the
      // marked character is itself a break, no underline remains.
      if (i == underline) moved = joined.size();
      joined += shown[i];
    }
    underline = moved;
    paragraphs.push_back({joined, 0});
  } else {
    std::size_t start = 0;
    // Runs one step past the end so that the last paragraph is stored too. "a\r\nb" gives "a" at 0
    // and "b" at 3; a break at the end adds an empty paragraph, which takes up a line.
    for (std::size_t i = 0; i <= shown.size(); ++i) {
      if (i == shown.size() || shown[i] == '\n' || shown[i] == '\r') {
        paragraphs.push_back({shown.substr(start, i - start), start});
        if (i + 1 < shown.size() && shown[i] == '\r' && shown[i + 1] == '\n') ++i;
        start = i + 1;
      }
    }
  }

  const int rectWidth = rect->right - rect->left;
  std::vector<PangoLayout*> layouts;
  std::vector<Line> lines;
  for (const auto& [paragraph, offset] : paragraphs) {
    PangoLayout* layout = NewLayout(font, paragraph);
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      // Pango reads a width of -1 as "do not wrap", so an empty or inverted rectangle is held to
      // one pixel.
      pango_layout_set_width(layout, std::max(rectWidth, 1) * PANGO_SCALE);
      // Breaks fall only between words, so a single long word can be wider than the rectangle.
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    }
    // Only the paragraph that holds the marked character gets the attribute, with byte indexes
    // counted from its own start.
    if (underline != std::string::npos && underline >= offset && underline < offset + paragraph.size()) {
      PangoAttrList* attributes = pango_attr_list_new();
      PangoAttribute* attribute = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      attribute->start_index = static_cast<guint>(underline - offset);
      const char* at = paragraph.c_str() + (underline - offset);
      // The end is the start of the next UTF-8 character, so a multi-byte character is underlined
      // whole.
      attribute->end_index = static_cast<guint>(g_utf8_next_char(at) - paragraph.c_str());
      pango_attr_list_insert(attributes, attribute);
      pango_layout_set_attributes(layout, attributes);
      pango_attr_list_unref(attributes);
    }
    layouts.push_back(layout);
    for (int i = 0, n = pango_layout_get_line_count(layout); i < n; ++i) {
      PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
      PangoRectangle logical;
      pango_layout_line_get_pixel_extents(line, nullptr, &logical);
      lines.push_back({line, logical.width});
    }
  }

  const int cell = font.ascent + font.descent;
  // Empty text still produces one empty line, so its height is set to 0 here.
  const int total = raw.empty() ? 0 : cell * static_cast<int>(lines.size());
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, line.width);

  int result = total;
  // Measuring only: moves the right and bottom edges to fit and paints nothing.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
  } else if (!raw.empty()) {
    int top = rect->top;
    if (format & DT_SINGLELINE) {
      if (format & DT_VCENTER)
        top = rect->top + (rect->bottom - rect->top - total) / 2;
      else if (format & DT_BOTTOM)
        top = rect->bottom - total;
      // Counts from the rectangle's top to the bottom of the text. A 13-pixel line centred in 40
      // pixels starts at 27 / 2 = 13, so the result is 26.
      result = top - rect->top + total;
    }
    Region clip = target.clip;
    // Narrows a copy of the DC's clip; DT_NOCLIP lifts the rectangle's limit but not the DC's.
    if (!(format & DT_NOCLIP)) clip.Intersect(ToSurface(target, rect->left, rect->top, rect->right, rect->bottom));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int x = rect->left;
      if (format & DT_CENTER)
        x = rect->left + (rectWidth - lines[i].width) / 2;
      else if (format & DT_RIGHT)
        x = rect->right - lines[i].width;
      PaintLine(target, dc, font, lines[i].line, x + target.offset.x,
                top + static_cast<int>(i) * cell + target.offset.y, clip);
    }
  }
  // Released last, because the entries in `lines` point into these layouts.
  for (PangoLayout* layout : layouts) g_object_unref(layout);
  return result;
}
