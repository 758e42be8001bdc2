// Title strip, banner, title-bar buttons, caption orbs, the application icon
// and the hand cursor.
#include "artwork.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace art {

// Mixes two colours channel by channel and rounds to the nearest value. t has to lie in 0 to 1, or
// a channel can leave the range of a byte.
Rgb lerp(Rgb a, Rgb b, double t) {
    auto m = [t](int x, int y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// The drawing code takes its colours from this and the preview its labels, so the two agree on
// which face is which. An id not listed counts as normal.
bool isHotFace(int id) {
    // Glyph pairs (28 x 22) show the lower id when hot, word pairs (38 x 18) the even id.
    switch (id) {
    case 165: case 175: case 180: case 182: case 185: return true;
    case 168: case 170: case 172: case 174: case 178: return true;
    default: return false;
    }
}

// Colour of one row of the 27-row title strip: two edge rows, then a gradient that reaches its end
// colour at row 26. Row 14 is halfway and gives 76, 10, 15. The strip and the banner both use it,
// which is what makes them join without a seam.
Rgb stripRow(int y) {
    if (y == 0) return {51, 3, 0};
    if (y == 1) return {138, 23, 37};
    return lerp({99, 15, 26}, {52, 4, 3}, (y - 2) / 24.0);
}

namespace {

// Owns the surface and its context and frees both at the end of its scope. It must not be copied,
// because each copy would free the same two handles.
struct Canvas {
    cairo_surface_t* s;
    cairo_t* cr;
    Canvas(int w, int h) {
        // A new ARGB32 surface starts fully transparent, so whatever is not painted stays
        // see-through in the icon.
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cr = cairo_create(s);
    }
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    Image image() { return fromSurface(s); }
};

void source(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, a); }

// Row-exact vertical gradient; cairo's own gradients round differently.
void paintRows(cairo_t* cr, int w, int h, Rgb top, Rgb bottom) {
    // The last row gets exactly the bottom colour: with 22 rows, row 21 is 21 / 21. A single row
    // takes the top colour, which also avoids a division by zero.
    for (int y = 0; y < h; ++y) {
        source(cr, lerp(top, bottom, h > 1 ? double(y) / (h - 1) : 0));
        cairo_rectangle(cr, 0, y, w, 1);
        cairo_fill(cr);
    }
}

// Builds a one-style layout that the caller must release with g_object_unref. Hinting suits text
// drawn at its real pixel size; text under a scaled or rotated matrix asks for none.
PangoLayout* textLayout(cairo_t* cr, const char* text, const char* family, double px, bool bold, bool hinted) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, hinted ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, hinted ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
    // The layout has to be told that its context changed, or it may keep measurements made with
    // the old font options.
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(fo);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, family);
    // An absolute size is in device units, not points, so 12 means 12 pixels whatever the
    // resolution. Pango wants it multiplied by its scale of 1024.
    pango_font_description_set_absolute_size(fd, px * PANGO_SCALE);
    pango_font_description_set_weight(fd, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, text, -1);
    return layout;
}

// Ink extents so that text is centred on what is drawn, not on the line box.
PangoRectangle ink(PangoLayout* layout) {
    PangoRectangle inkR, logical;
    pango_layout_get_pixel_extents(layout, &inkR, &logical);
    return inkR;
}

}  // namespace

Image drawStrip() {
    Canvas c(5, 27);
    for (int y = 0; y < 27; ++y) {
        source(c.cr, stripRow(y));
        cairo_rectangle(c.cr, 0, y, 5, 1);
        cairo_fill(c.cr);
    }
    return c.image();
}

namespace {

// The game's emblem in small: a gold lozenge with a flame rising out of it.
void emblem(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // One gradient serves both the lozenge and the innermost flame, so the small flame takes the
    // shade that the lozenge has at the same height.
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, -10, 0, 10);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.95, 0.70);
    cairo_pattern_add_color_stop_rgb(gold, 0.45, 0.93, 0.74, 0.28);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.62, 0.38, 0.08);
    cairo_move_to(cr, 0, -10);
    cairo_curve_to(cr, 3, -6, 8, -3, 9, 0);
    cairo_line_to(cr, 0, 9.5);
    cairo_line_to(cr, -9, 0);
    cairo_curve_to(cr, -8, -3, -3, -6, 0, -10);
    cairo_close_path(cr);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    // inner flame cut in dark red
    cairo_move_to(cr, 0, -5.5);
    cairo_curve_to(cr, 3.5, -1.5, 3.5, 2.5, 0, 5.5);
    cairo_curve_to(cr, -3.5, 2.5, -3.5, -1.5, 0, -5.5);
    cairo_set_source_rgb(cr, 0.45, 0.05, 0.06);
    cairo_fill(cr);
    cairo_move_to(cr, 0, -1.5);
    cairo_curve_to(cr, 1.5, 0.5, 1.5, 2.5, 0, 3.8);
    cairo_curve_to(cr, -1.5, 2.5, -1.5, 0.5, 0, -1.5);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    cairo_restore(cr);
}

}  // namespace

// Paints the strip's rows across the full width, then the emblem, then the name with its shadow
// beneath.
Image drawBanner() {
    const int w = 178, h = 27;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        source(c.cr, stripRow(y));
        cairo_rectangle(c.cr, 0, y, w, 1);
        cairo_fill(c.cr);
    }
    emblem(c.cr, 14, 14, 0.92);
    PangoLayout* layout = textLayout(c.cr, "VelnariQuorleth", "DejaVu Serif", 13.5, true, true);
    PangoRectangle r = ink(layout);
    // The ink starts at 28, clear of the emblem, whose right edge is near 22.3. Down the banner it
    // is centred on 14.5 and rounded, so that hinted letters stay on whole pixels: ink 13 high
    // begins at 14.5 - 6.5 = 8.
    double x = 28 - r.x, y = std::round(14.5 - r.height / 2.0) - r.y;
    // The shadow goes first, one pixel right and down, so that the white text covers most of it.
    cairo_move_to(c.cr, x + 1, y + 1);
    source(c.cr, {30, 2, 2}, 0.8);
    pango_cairo_show_layout(c.cr, layout);
    cairo_move_to(c.cr, x, y);
    source(c.cr, {255, 255, 255});
    pango_cairo_show_layout(c.cr, layout);
    g_object_unref(layout);
    Image img = c.image();
    // The banner sits on the strip: its corners must be the strip's own rows.
    for (int y : {0, h - 1})
        for (int x : {0, w - 1}) {
            auto p = img.at(x, y);
            Rgb s = stripRow(y);
            p[0] = s.r; p[1] = s.g; p[2] = s.b; p[3] = 255;
        }
    return img;
}

// Paints a 28 x 22 button face. Both ids of a pair share a shape, and the hot face differs only in
// its darker gradient and greyer symbol.
Image drawGlyphIcon(int id) {
    const int w = 28, h = 22;
    // Maps each id to the number of its shape in the switch below. A new id needs an entry here,
    // and its hot face a case in isHotFace.
    static const std::map<int, int> kind = {{165, 0}, {166, 0}, {175, 1}, {176, 1}, {180, 2}, {181, 2},
                                            {182, 3}, {183, 3}, {185, 4}, {186, 4}};
    auto it = kind.find(id);
    // The code below uses it at once, so it relies on fail not coming back.
    if (it == kind.end()) fail("no glyph icon " + std::to_string(id));
    bool hot = isHotFace(id);
    Rgb top = hot ? Rgb{109, 18, 18} : Rgb{136, 23, 23};
    Rgb bottom = hot ? Rgb{58, 6, 9} : Rgb{73, 7, 11};
    Rgb ink = hot ? Rgb{203, 203, 204} : Rgb{255, 255, 255};
    Canvas c(w, h);
    cairo_t* cr = c.cr;
    paintRows(cr, w, h, top, bottom);

    // Runs the shape twice, first shifted by one pixel in a dark tint, then in place in the ink
    // colour. A shape must therefore set its own line width and finish its own paths, and must not
    // set a colour, or shadow and symbol would look alike.
    auto shadowThen = [&](auto&& shape) {
        cairo_save(cr);
        cairo_translate(cr, 1, 1);
        source(cr, {25, 0, 0}, 0.55);
        shape();
        cairo_restore(cr);
        source(cr, ink);
        shape();
    };
    switch (it->second) {
    case 0:  // close
        shadowThen([&] {
            cairo_set_line_width(cr, 2.0);
            // Square caps carry each line on by half its width, here one pixel past the given
            // ends.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            cairo_move_to(cr, 10, 6); cairo_line_to(cr, 18, 14);
            cairo_move_to(cr, 18, 6); cairo_line_to(cr, 10, 14);
            cairo_stroke(cr);
        });
        break;
    case 1:  // to the notification area: arrow down-right onto a bar
        shadowThen([&] {
            cairo_set_line_width(cr, 2.0);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            // The shaft stops at 16, 11, inside the arrow head, whose right-angled corner at 18,
            // 13 forms the tip.
            cairo_move_to(cr, 9.5, 4.5); cairo_line_to(cr, 16, 11);
            cairo_stroke(cr);
            cairo_move_to(cr, 18, 6); cairo_line_to(cr, 18, 13); cairo_line_to(cr, 11, 13); cairo_close_path(cr);
            cairo_fill(cr);
            cairo_rectangle(cr, 8, 16, 12, 2);
            cairo_fill(cr);
        });
        break;
    case 2:  // maximise
        shadowThen([&] {
            cairo_rectangle(cr, 9, 5, 11, 2);
            cairo_fill(cr);
            cairo_set_line_width(cr, 1);
            // A line one pixel wide is sharp only when it runs through pixel centres, hence the
            // halves. From 9.5 to 19.5 it covers pixels 9 to 19, the same 11 as the title bar
            // above.
            cairo_rectangle(cr, 9.5, 5.5, 10, 10);
            cairo_stroke(cr);
        });
        break;
    case 3:  // minimise
        shadowThen([&] {
            cairo_rectangle(cr, 9, 13, 10, 2);
            cairo_fill(cr);
        });
        break;
    case 4:  // restore: two overlapping windows
        shadowThen([&] {
            cairo_set_line_width(cr, 1);
            cairo_rectangle(cr, 12, 4, 8, 2);
            cairo_fill(cr);
            // The rear window is drawn only where it shows. Its left side ends at 8, where the
            // front window begins, and its bottom edge runs back only to 17, the front window's
            // right side.
            cairo_move_to(cr, 12.5, 6); cairo_line_to(cr, 12.5, 8);
            cairo_move_to(cr, 19.5, 6); cairo_line_to(cr, 19.5, 12.5); cairo_line_to(cr, 17, 12.5);
            cairo_stroke(cr);
            cairo_rectangle(cr, 8, 8, 9, 2);
            cairo_fill(cr);
            cairo_rectangle(cr, 8.5, 8.5, 8, 8);
            cairo_stroke(cr);
        });
        break;
    }
    Image img = c.image();
    // Alpha is the fourth byte of each pixel; setting it throughout makes the face opaque.
    for (size_t i = 3; i < img.px.size(); i += 4) img.px[i] = 255;
    return img;
}

// Paints a 38 x 18 button with one word. Here the hot face has the brighter gradient and gold
// text, the reverse of the glyph buttons, which darken.
Image drawWordIcon(int id) {
    static const std::map<int, const char*> words = {{167, "充值"}, {168, "充值"}, {169, "官网"}, {170, "官网"},
                                                     {171, "客服"}, {172, "客服"}, {173, "论坛"}, {174, "论坛"},
                                                     {177, "设置"}, {178, "设置"}};
    auto it = words.find(id);
    if (it == words.end()) fail("no word icon " + std::to_string(id));
    const int w = 38, h = 18;
    bool hot = isHotFace(id);
    Rgb top = hot ? Rgb{166, 26, 28} : Rgb{136, 22, 23};
    Rgb bottom = hot ? Rgb{90, 9, 14} : Rgb{74, 8, 11};
    Rgb ink = hot ? Rgb{223, 204, 101} : Rgb{246, 238, 228};
    Canvas c(w, h);
    cairo_t* cr = c.cr;
    paintRows(cr, w, h, top, bottom);
    PangoLayout* layout = textLayout(cr, it->second, "WenQuanYi Micro Hei", 12, false, true);
    int lw, lh;
    // Uses the line box, not the ink, so that words with taller or lower strokes still share one
    // baseline.
    pango_layout_get_pixel_size(layout, &lw, &lh);
    // Rounding down keeps the hinted text on whole pixels: a 24 x 15 layout goes to x 7 and y 1.
    double x = std::floor((w - lw) / 2.0), y = std::floor((h - lh) / 2.0);
    cairo_move_to(cr, x + 1, y + 1);
    source(cr, {30, 0, 0}, 0.6);
    pango_cairo_show_layout(cr, layout);
    cairo_move_to(cr, x, y);
    source(cr, ink);
    pango_cairo_show_layout(cr, layout);
    // A hair of extra weight: the thin strokes of a 12 px face otherwise never
    // reach full ink colour and the word looks washed out on red.
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    // Half of the stroke falls outside the outline, so each edge grows by a little over 0.2 pixel.
    cairo_set_line_width(cr, 0.45);
    cairo_stroke(cr);
    g_object_unref(layout);
    Image img = c.image();
    for (size_t i = 3; i < img.px.size(); i += 4) img.px[i] = 255;
    return img;
}

namespace {

// The application icon below 48 pixels, drawn for its size rather than
// shrunk: a brighter badge and a heavier gold rim that stand out on a dark
// taskbar, and one bold 火 in place of the two characters and the sword that
// become a blot at 16 pixels.
Image drawSmallAppIcon(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr;
    const double s = size, cx = s / 2, cy = s / 2;
    // The rim grows with the icon but stays at least 1.5 pixels wide: at 16 pixels a twelfth would
    // be only 1.33, while 32 gives 2.67.
    const double rim = std::max(1.5, s / 12);
    // The quarter pixel keeps the soft edge of the disc inside the canvas.
    const double r = s / 2 - 0.25;
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - s * 0.12, cy - s * 0.16, s * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.78, 0.20, 0.13);
    cairo_pattern_add_color_stop_rgb(body, 0.75, 0.50, 0.07, 0.06);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.32, 0.03, 0.03);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, 0, s, s);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.95, 0.66);
    cairo_pattern_add_color_stop_rgb(gold, 0.5, 0.98, 0.76, 0.26);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.80, 0.52, 0.12);
    cairo_set_line_width(cr, rim);
    // The stroke lies half to each side of its path, so pulling the path in by half the rim puts
    // the outer edge exactly on the disc. At 16 pixels the path has radius 7 and the rim runs from
    // 6.25 to 7.75.
    cairo_arc(cr, cx, cy, r - rim / 2, 0, 2 * M_PI);
    cairo_set_source(cr, gold);
    cairo_stroke(cr);

    PangoLayout* layout = textLayout(cr, "火", "WenQuanYi Micro Hei", s * 0.74, true, true);
    PangoRectangle rr = ink(layout);
    // Centres the ink on the badge, then rounds, because the hinted outline is only sharp when it
    // starts on a whole pixel.
    double x = std::round(cx - rr.x - rr.width / 2.0);
    double y = std::round(cy - rr.y - rr.height / 2.0);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The dark outline is a sixteenth of the size but no less than one pixel: 1 at 16, 2 at 32.
    cairo_set_line_width(cr, std::max(1.0, s / 16));
    cairo_set_source_rgba(cr, 0.16, 0.02, 0.01, 0.85);
    // Keeps the path for the fill that follows. The fill covers the inner half of the outline, so
    // the character does not get thinner.
    cairo_stroke_preserve(cr);
    // The gradient spans the ink itself, so the character shows the full range of colours at each
    // size.
    cairo_pattern_t* flame = cairo_pattern_create_linear(0, y + rr.y, 0, y + rr.y + rr.height);
    cairo_pattern_add_color_stop_rgb(flame, 0, 1.0, 0.98, 0.80);
    cairo_pattern_add_color_stop_rgb(flame, 0.6, 1.0, 0.84, 0.34);
    cairo_pattern_add_color_stop_rgb(flame, 1, 0.95, 0.62, 0.16);
    cairo_set_source(cr, flame);
    cairo_fill(cr);
    cairo_pattern_destroy(flame);
    cairo_pattern_destroy(gold);
    g_object_unref(layout);
    return c.image();
}

}  // namespace

// From 48 pixels up the picture is built in layers: badge, rims, sword, then the characters on top
// of the blade.
Image drawAppIcon(int size) {
    if (size < 48) return drawSmallAppIcon(size);
    Canvas c(size, size);
    cairo_t* cr = c.cr;
    cairo_scale(cr, size / 48.0, size / 48.0);  // drawn on a 48-pixel grid
    // The badge sits low and to the left, from 2 to 44 across and 4 to 46 down, which frees the
    // upper right for the sword's hilt.
    const double cx = 23, cy = 25, r = 21;
    // badge
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - 5, cy - 7, 2, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.36, 0.06, 0.07);
    cairo_pattern_add_color_stop_rgb(body, 0.7, 0.17, 0.02, 0.03);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.07, 0.01, 0.01);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_pattern_t* gold = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.93, 0.62);
    cairo_pattern_add_color_stop_rgb(gold, 0.5, 0.86, 0.63, 0.20);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.55, 0.32, 0.06);
    cairo_set_line_width(cr, 2.2);
    // Pulled in by half of the line width so that the rim ends flush with the badge.
    cairo_arc(cr, cx, cy, r - 1.1, 0, 2 * M_PI);
    cairo_set_source(cr, gold);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.8);
    // The thin second ring covers radii 17.0 to 17.8, and the rim ends at 18.8, so one unit of
    // dark badge shows between them.
    cairo_arc(cr, cx, cy, r - 3.6, 0, 2 * M_PI);
    cairo_stroke(cr);

    // sword across the upper right, pommel beyond the rim
    cairo_save(cr);
    cairo_translate(cr, 33, 14);
    // A turn of -45 degrees makes the local x axis point to the upper right, so the sword can be
    // drawn lying flat. Its point at -20 lands near 18.9, 28.1, and the pommel at 14.6 near 43.3,
    // 3.7.
    cairo_rotate(cr, -M_PI / 4);
    // Runs across the blade, not along it, so one edge looks lit and the other in shade.
    cairo_pattern_t* steel = cairo_pattern_create_linear(0, -2, 0, 2);
    cairo_pattern_add_color_stop_rgb(steel, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(steel, 0.5, 0.80, 0.82, 0.86);
    cairo_pattern_add_color_stop_rgb(steel, 1, 0.45, 0.47, 0.52);
    cairo_move_to(cr, -20, 0);  // point, towards lower left
    cairo_line_to(cr, -16, -1.8);
    cairo_line_to(cr, 5, -1.8);
    cairo_line_to(cr, 5, 1.8);
    cairo_line_to(cr, -16, 1.8);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_set_line_width(cr, 1.4);
    // Outlined before it is filled, so the steel hides the inner half of the dark line and the
    // blade keeps its full width.
    cairo_stroke_preserve(cr);
    cairo_set_source(cr, steel);
    cairo_fill(cr);
    cairo_rectangle(cr, 5, -5, 2.4, 10);  // guard
    // Cairo ties a pattern to the matrix in force when it becomes the source. Under the turned
    // axes the guard and pommel therefore fall at the light end of this gradient, not at the shade
    // of the rim around them.
    cairo_set_source(cr, gold);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.25, 0.1, 0, 0.8);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_rectangle(cr, 7.4, -1.2, 6, 2.4);  // grip
    cairo_set_source_rgb(cr, 0.45, 0.06, 0.05);
    cairo_fill(cr);
    cairo_arc(cr, 14.6, 0, 1.9, 0, 2 * M_PI);  // pommel
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(steel);
    cairo_restore(cr);

    // two brush characters, stacked down the left of the badge
    const char* chars[2] = {"烽", "火"};
    // Centres of the two characters' ink on the 48-unit grid.
    double pos[2][2] = {{17, 18}, {25, 33}};
    for (int i = 0; i < 2; ++i) {
        PangoLayout* layout = textLayout(cr, chars[i], "WenQuanYi Micro Hei", 15, true, false);
        PangoRectangle rr = ink(layout);
        double x = pos[i][0] - rr.x - rr.width / 2.0, y = pos[i][1] - rr.y - rr.height / 2.0;
        cairo_save(cr);
        // The start point is fixed before the turn, so the character tilts about that point. Set
        // after the turn, it would be moved along with the axes.
        cairo_move_to(cr, x, y);
        cairo_rotate(cr, -0.08);
        pango_cairo_layout_path(cr, layout);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // One unit of this line stays visible outside the gold, which keeps the characters apart
        // from the blade behind them.
        cairo_set_line_width(cr, 2.0);
        cairo_set_source_rgba(cr, 0.12, 0.01, 0.01, 0.9);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y + rr.y, 0, y + rr.y + rr.height);
        cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.96, 0.70);
        cairo_pattern_add_color_stop_rgb(g, 0.55, 0.95, 0.75, 0.25);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.72, 0.45, 0.10);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
        g_object_unref(layout);
    }
    // Released only here because the rims and the hilt both use it.
    cairo_pattern_destroy(gold);
    return c.image();
}

// Draws the button from back to front: two rings of flames, a glow, the ball, the symbol and the
// gloss. Sizes follow from the shorter side, so 44 x 41 gives a reach of 20.5 and an orb of radius
// 14.35. The corners stay transparent.
Image drawOrb(int w, int h, bool cross) {
    Canvas c(w, h);
    cairo_t* cr = c.cr;
    double cx = w / 2.0, cy = h / 2.0;
    double R = std::min(w, h) / 2.0;   // reach of the flames
    double r = R * 0.70;               // the orb itself
    // flame tongues around the rim
    int n = 14;
    // The second ring is shorter and paler and is turned by half a step, about 12.9 degrees, so
    // its tongues fill the gaps in the first.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            double a = (i + pass * 0.5) * 2 * M_PI / n - M_PI / 2;
            // The sine makes the lengths uneven without a random source, so each run draws the
            // same picture. Tongues of the first ring reach between 0.8 and 1.0 of R.
            double len = R * (pass ? 0.90 : 1.0) * (0.90 + 0.10 * std::sin(i * 2.3));
            double tip = a + 0.22;  // flames lick clockwise
            double bx = cx + std::cos(a) * r * 0.8, by = cy + std::sin(a) * r * 0.8;
            double tx = cx + std::cos(tip) * len - 0.5, ty = cy + std::sin(tip) * len - 0.5;
            // Half the width of a tongue's root in radians, about 24 degrees. Tongues are some
            // 25.7 degrees apart, so neighbours overlap and leave no gaps at the rim.
            double s = 0.42;
            // The root lies just inside the orb's radius, where the ball painted later hides the
            // joins.
            cairo_move_to(cr, cx + std::cos(a - s) * r * 0.95, cy + std::sin(a - s) * r * 0.95);
            cairo_curve_to(cr, bx + std::cos(a - s) * r * 0.35, by + std::sin(a - s) * r * 0.35,
                           tx - std::cos(tip) * 2, ty - std::sin(tip) * 2, tx, ty);
            cairo_curve_to(cr, bx + std::cos(a + s) * r * 0.2, by + std::sin(a + s) * r * 0.2,
                           cx + std::cos(a + s) * r, cy + std::sin(a + s) * r,
                           cx + std::cos(a + s) * r * 0.95, cy + std::sin(a + s) * r * 0.95);
            cairo_close_path(cr);
            // Starts inside the orb and ends at the full reach, so the flames are solid at the
            // root and fade towards the tips.
            cairo_pattern_t* f = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, R);
            if (pass == 0) {
                cairo_pattern_add_color_stop_rgba(f, 0, 1.0, 0.55, 0.10, 1);
                cairo_pattern_add_color_stop_rgba(f, 0.5, 0.95, 0.25, 0.05, 0.9);
                cairo_pattern_add_color_stop_rgba(f, 1, 0.60, 0.05, 0.02, 0.35);
            } else {
                cairo_pattern_add_color_stop_rgba(f, 0, 1.0, 0.92, 0.45, 1);
                cairo_pattern_add_color_stop_rgba(f, 0.6, 1.0, 0.55, 0.12, 0.85);
                cairo_pattern_add_color_stop_rgba(f, 1, 0.9, 0.25, 0.05, 0.2);
            }
            cairo_set_source(cr, f);
            cairo_fill(cr);
            cairo_pattern_destroy(f);
        }
    // outer glow ring
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.9, cx, cy, r * 1.25);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.75, 0.3, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.35, 0.1, 0);
    cairo_arc(cr, cx, cy, r * 1.25, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // the orb
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.55, 0.42);
    cairo_pattern_add_color_stop_rgb(body, 0.35, 0.88, 0.12, 0.10);
    cairo_pattern_add_color_stop_rgb(body, 0.8, 0.55, 0.02, 0.03);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.32, 0.0, 0.01);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // dark symbol with a light lower edge, as if engraved
    double k = r * 0.45;
    // Only lays down the path; the caller strokes it, which also clears it for the second use.
    auto symbol = [&] {
        if (cross) {
            cairo_move_to(cr, cx - k, cy - k); cairo_line_to(cr, cx + k, cy + k);
            cairo_move_to(cr, cx + k, cy - k); cairo_line_to(cr, cx - k, cy + k);
        } else {
            cairo_move_to(cr, cx - k * 1.1, cy); cairo_line_to(cr, cx + k * 1.1, cy);
        }
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The minimum of 2.6 keeps the symbol readable on a small orb. The 31 x 29 one comes out just
    // above it at about 2.64, the 44 x 41 one at 3.73.
    double lw = std::max(2.6, r * 0.26);
    cairo_save(cr);
    // The light copy is shifted down by 0.8 and drawn first, so the dark symbol leaves only a thin
    // bright edge below it.
    cairo_translate(cr, 0, 0.8);
    symbol();
    cairo_set_line_width(cr, lw);
    cairo_set_source_rgba(cr, 1, 0.6, 0.45, 0.55);
    cairo_stroke(cr);
    cairo_restore(cr);
    symbol();
    cairo_set_line_width(cr, lw);
    cairo_set_source_rgb(cr, 0.22, 0.01, 0.02);
    cairo_stroke(cr);
    // gloss highlight
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.25, cy - r * 0.52);
    // Makes an ellipse out of a unit circle. The path survives the restore that follows, so the
    // gradient can be given in plain canvas coordinates.
    cairo_scale(cr, r * 0.5, r * 0.26);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // Spans almost exactly the height of the ellipse, from 0.78 r to 0.26 r above the centre, so
    // the highlight fades out at its lower end.
    cairo_pattern_t* hl = cairo_pattern_create_linear(0, cy - r * 0.8, 0, cy - r * 0.25);
    cairo_pattern_add_color_stop_rgba(hl, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(hl, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, hl);
    cairo_fill(cr);
    cairo_pattern_destroy(hl);
    return c.image();
}

// Turns the drawing into the AND and XOR masks of a 32 x 32 cursor, with one entry per pixel.
Cursor drawCursor() {
    // X = black, O = white, . = transparent; the index finger's tip is the hot spot.
    static const char* rows[] = {
        "......XX..........",
        ".....XOOX.........",
        ".....XOOX.........",
        ".....XOOX.........",
        ".....XOOX.........",
        ".....XOOXXX.......",
        ".....XOOXOOXXX....",
        ".....XOOXOOXOOXX..",
        ".XX..XOOXOOXOOXOX.",
        "XOOX.XOOXOOXOOXOOX",
        "XOOOXXOOOOOOOOXOOX",
        ".XOOOXOOOOOOOOOOOX",
        "..XOOXOOOOOOOOOOOX",
        "..XOOOOOOOOOOOOOOX",
        "...XOOOOOOOOOOOOOX",
        "...XOOOOOOOOOOOOX.",
        "....XOOOOOOOOOOOX.",
        "....XOOOOOOOOOOX..",
        ".....XOOOOOOOOOX..",
        ".....XOOOOOOOOOX..",
        ".....XXXXXXXXXXX..",
    };
    Cursor c;
    // Column 6 of the top row is the left of the two fingertip pixels; redrawing the hand means
    // moving this too.
    c.hotX = 6;
    c.hotY = 0;
    // AND 1 with XOR 0 leaves the screen as it is. Starting from that makes the area outside the
    // 18 x 21 drawing transparent, and dots can simply be skipped.
    c.andMask.assign(32 * 32, 1);
    c.xorMask.assign(32 * 32, 0);
    // Each row is read up to its terminating zero, so the drawing may be smaller than the grid but
    // must not exceed 32 either way.
    for (int y = 0; y < int(std::size(rows)); ++y)
        for (int x = 0; rows[y][x]; ++x) {
            char ch = rows[y][x];
            if (ch == '.') continue;
            // A cleared AND bit makes the pixel opaque, and the XOR bit then picks white or black.
            // The O at column 6 of the second row is entry 1 * 32 + 6 = 38 and gets AND 0, XOR 1.
            c.andMask[y * 32 + x] = 0;
            c.xorMask[y * 32 + x] = ch == 'O';
        }
    return c;
}

}  // namespace art
