// Contact sheet of the written files, decoded again from disk so that it shows
// what the resource compiler will get, not what was meant to be written.
#include "artwork.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// The loops step in whole cells and may run past the rectangle, so the clip cuts the last ones. A
// width of 520 with cells of 16 gives 33 columns, the last only half visible.
void checker(cairo_t* cr, double x, double y, double w, double h, double cell) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (double j = 0; j * cell < h; ++j)
        for (double i = 0; i * cell < w; ++i) {
            bool dark = (int(i) + int(j)) % 2;
            cairo_set_source_rgb(cr, dark ? 0.62 : 0.80, dark ? 0.62 : 0.80, dark ? 0.64 : 0.82);
            cairo_rectangle(cr, x + i * cell, y + j * cell, cell, cell);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Draws an image at a whole-number scale with its top left corner at x, y.
void blit(cairo_t* cr, const Image& img, double x, double y, int scale) {
    cairo_surface_t* s = toSurface(img);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    // The filter belongs to the source pattern, so it can be set only once the source is in place.
    // Nearest keeps enlarged pixels as hard squares; cairo's default would blur them.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

void label(cairo_t* cr, const std::string& text, double x, double y) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_from_string("DejaVu Sans 10");
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

// Turns the two cursor masks into colours: AND 0 with XOR 0 gives black, AND 0 with XOR 1 white,
// and both set gives magenta.
Image cursorImage(const Cursor& c) {
    Image img(c.w, c.h);
    for (int i = 0; i < c.w * c.h; ++i) {
        uint8_t* p = &img.px[size_t(i) * 4];
        if (c.andMask[i] && !c.xorMask[i]) continue;  // transparent
        uint8_t v = c.xorMask[i] ? 255 : 0;
        p[0] = v; p[1] = c.andMask[i] ? 0 : v; p[2] = v; p[3] = 255;  // inverting pixels show magenta
    }
    return img;
}

}  // namespace

// Needs the resource files to be in dir already. Positions on the sheet follow from the size of
// the background, and the small pictures then flow in rows below it.
void writePreview(const std::string& dir, const std::string& path) {
    BmpInfo bg = readBmp(dir + "/129.bmp");
    BmpInfo mask = readBmp(dir + "/184.bmp");
    const int SW = 2040, SH = 1760;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, SW, SH);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.72, 0.72, 0.74);
    cairo_paint(cr);

    // the launcher as it will appear: background through the mask, orbs in place
    double ox = 20, oy = 30;
    label(cr, "129 through 184, caption buttons 139/138 placed (1:1)", ox, oy - 22);
    checker(cr, ox, oy, bg.w, bg.h, 12);
    Image shown = bg.img;
    // The mask is read at the background's coordinates, so it must cover at least the same area.
    // Only alpha is cleared, and the loaded bitmap stays whole for the raw view.
    for (int y = 0; y < bg.h; ++y)
        for (int x = 0; x < bg.w; ++x)
            if (!mask.bits.get(x, y)) shown.at(x, y)[3] = 0;
    blit(cr, shown, ox, oy, 1);
    blit(cr, readIco(dir + "/139.ico").img, ox + 1108, oy + 254, 1);
    blit(cr, readIco(dir + "/138.ico").img, ox + 1143, oy + 256, 1);

    // the two big bitmaps on their own, halved
    double rx = ox + bg.w + 30;
    // Leaves cairo's default filter on, since nearest sampling at one half would drop every other
    // row and column, and thin lines with them.
    auto half = [&](const Image& img, double x, double y) {
        cairo_surface_t* is = toSurface(img);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, is, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(is);
    };
    label(cr, "129 raw (1:2)", rx, oy - 22);
    half(bg.img, rx, oy);
    label(cr, "184 mask (1:2)", rx, oy + 450 - 22);
    half(mask.img, rx, oy + 450);

    // 4:1 crop round the caption buttons
    double cy = oy + 900;
    cy = oy + bg.h + 30;
    rx = ox;
    label(cr, "detail at 4:1: top right with buttons", rx, cy - 22);
    {
        // The crop starts at 1080, 232 in the background and fills 520 x 320 at 4:1. The buttons
        // are placed relative to that corner, so the first lands at (1108 - 1080) * 4 = 112 across
        // and (254 - 232) * 4 = 88 down.
        Image crop(130, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 130; ++x) {
                int sx = 1080 + x, sy = 232 + y;
                auto d = crop.at(x, y);
                auto p = shown.at(sx, sy);
                std::copy(p, p + 4, d);
            }
        checker(cr, rx, cy, 520, 320, 16);
        blit(cr, crop, rx, cy, 4);
        blit(cr, readIco(dir + "/139.ico").img, rx + (1108 - 1080) * 4, cy + (254 - 232) * 4, 4);
        blit(cr, readIco(dir + "/138.ico").img, rx + (1143 - 1080) * 4, cy + (256 - 232) * 4, 4);
    }

    // every small resource at 1:1 and 4:1
    double x = ox, y = oy + bg.h + 380, rowH = 0;
    // Puts one picture on the sheet at 1:1 and beside it at 4:1, then moves x on for the next. It
    // changes x, y and rowH, so the order of calls is the order on the sheet.
    auto place = [&](const std::string& name, const Image& img, bool alpha) {
        // The pair itself takes five widths and a gap of 10; the other 20 part it from its
        // neighbour. A 28 x 22 icon reserves 170 x 112.
        double w = img.w * 5 + 30, h = img.h * 4 + 24;
        if (x + w > SW - 20) { x = ox; y += rowH + 16; rowH = 0; }
        label(cr, name, x, y - 2);
        if (alpha) {
            checker(cr, x, y + 16, img.w, img.h, 4);
            checker(cr, x + img.w + 10, y + 16, img.w * 4, img.h * 4, 8);
        }
        blit(cr, img, x, y + 16, 1);
        blit(cr, img, x + img.w + 10, y + 16, 4);
        // The minimum of 110 leaves room for the label over very narrow pictures; the strip, 5
        // wide, would otherwise reserve just 55.
        x += std::max(w, 110.0);
        rowH = std::max(rowH, h);
    };
    place("164 strip", readBmp(dir + "/164.bmp").img, false);
    place("179 banner", readIco(dir + "/179.ico").img, false);
    // Larger sizes are left out because of the room they take: at 128 pixels the pair would need
    // 670 of the sheet's width.
    for (const IcoInfo& app : readIcoImages(dir + "/128.ico"))
        if (app.w <= 64) place("128 app icon " + std::to_string(app.w), app.img, true);
    place("138 close", readIco(dir + "/138.ico").img, true);
    place("139 minimise", readIco(dir + "/139.ico").img, true);
    Cursor cur = readCur(dir + "/151.cur");
    Image ci = cursorImage(cur);
    // The position is saved first because place moves x on. The test for wrapping must stay the
    // same as the one in place, or the ring is drawn away from the cursor.
    double cx0 = x, cy0 = y;
    bool wraps = x + ci.w * 5 + 30 > SW - 20;
    place("151 cursor", ci, true);
    if (wraps) { cx0 = ox; cy0 = y; }
    // hot spot: a red ring round its pixel at 4:1
    cairo_set_source_rgb(cr, 1, 0, 0);
    // The extra 2 moves from the corner to the middle of the 4 x 4 block that stands for one
    // pixel. With the hot spot at 6, 0 the centre is 26 right of and 2 below the corner of the
    // enlarged copy.
    cairo_arc(cr, cx0 + ci.w + 10 + cur.hotX * 4 + 2, cy0 + 16 + cur.hotY * 4 + 2, 6, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int id : {165, 166, 175, 176, 180, 181, 182, 183, 185, 186, 167, 168, 169, 170, 171, 172, 173, 174, 177, 178})
        place(std::to_string(id) + (isHotFace(id) ? " hot" : " normal"),
              readIco(dir + "/" + std::to_string(id) + ".ico").img, false);

    // The surface has its own reference, so it outlives the context and can still be written out.
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) fail("cannot write " + path);
    cairo_surface_destroy(s);
}

}  // namespace art
