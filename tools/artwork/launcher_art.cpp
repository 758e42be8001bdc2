// The launcher's background (129) and its window mask (184).
//
// The window is a carved lacquer frame with a moonlit mountain scene. The
// scene's crag and moon and the title plaque rise above the frame, so the
// outline follows them; the frame is pierced with openings. The mask is built
// first, the artwork is painted to match it, and everything outside the mask
// is painted pure black.
#include "artwork.hpp"
#include "../../src/shared/layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <utility>

namespace art {
namespace {

constexpr int W = 1223, H = 869;

// Frame geometry: outer edge, and the opening in which the scene shows.
constexpr double FL = 14, FR = 1209, FT = 246, FB = 852;
// With the outer edges this leaves a band 34 pixels wide at the sides and bottom and 35 at the
// top; piercings are centred on it, for example at x = 31 on the left.
constexpr double IL = 48, IR = 1175, IT = 281, IB = 818;
// Login page view and the caption buttons sit at fixed places.
constexpr double PX = layout::kLoginView.x, PY = layout::kLoginView.y, PW = layout::kLoginView.cx,
                 PH = layout::kLoginView.cy;
// The disc reaches up to y = 34, far above the frame's top edge at 246, and so shapes the window's
// outline.
constexpr double MoonX = 212, MoonY = 150, MoonR = 116;
constexpr double PlaqueL = 372, PlaqueR = 908, PlaqueT = 156, PlaqueB = 262, PlaqueCX = 640;

// Small deterministic generator, so a fixed seed gives the same picture on each run. Its draws are
// consumed in sequence: adding, removing or reordering a call shifts what follows from that
// generator. Painters create their own instances, which keeps a change in one from disturbing the
// others.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits scaled by 2 to the power -53, so the result is at least 0 and below 1.
    double uni() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double a, double b) { return a + (b - a) * uni(); }
};

using Pts = std::vector<std::pair<double, double>>;

// Ridge line through the given peaks with seeded midpoint displacement.
Pts ridge(const Pts& ctrl, double rough, uint64_t seed) {
    // Splits a segment at its middle, shifts the midpoint vertically and recurses with 0.55 of the
    // amplitude until a piece is under 3 pixels wide. A 12-pixel segment ends as eight pieces of
    // 1.5. ctrl must not be empty.
    Rng rng(seed);
    Pts out;
    std::function<void(std::pair<double, double>, std::pair<double, double>, double)> split =
        [&](auto a, auto b, double amp) {
            // Tests the signed width, so a segment that runs leftwards is not subdivided and just
            // contributes its end point.
            if (b.first - a.first < 3) { out.push_back(b); return; }
            std::pair<double, double> m{(a.first + b.first) / 2, (a.second + b.second) / 2 + rng.range(-amp, amp)};
            // Only end points are pushed, left half first, so points come out in order and joints
            // are not doubled.
            split(a, m, amp * 0.55);
            split(m, b, amp * 0.55);
        };
    out.push_back(ctrl[0]);
    for (size_t i = 1; i < ctrl.size(); ++i)
        split(ctrl[i - 1], ctrl[i], rough * (ctrl[i].first - ctrl[i - 1].first) / 60.0);
    return out;
}

// Closes the ridge line into an area reaching down to bottom. The path is just appended to cr; the
// caller fills or clips it.
void ridgePath(cairo_t* cr, const Pts& r, double bottom) {
    cairo_move_to(cr, r.front().first, bottom);
    for (auto& p : r) cairo_line_to(cr, p.first, p.second);
    cairo_line_to(cr, r.back().first, bottom);
    cairo_close_path(cr);
}

// The crag that carries the pagoda and rises in front of the moon.
const Pts& crag() {
    // Static, so the mask and the painting trace the same jagged points and the crag's painted
    // edge meets the window's edge.
    static const Pts r = ridge({{FL, 262}, {26, 196}, {52, 128}, {74, 88}, {96, 62}, {104, 60}, {122, 74},
                                {148, 112}, {178, 150}, {214, 196}, {246, 222}, {286, 200}, {318, 166},
                                {342, 146}, {362, 158}, {398, 204}, {446, 236}, {520, 262}, {640, 320},
                                {760, 372}, {900, 420}, {1060, 440}, {IR, 452}},
                               6, 11);
    return r;
}

// Gilt finial over the pagoda's spire: a needle with a ring, ending in a
// pearl whose top touches row 1, so the window reaches up to the second row.
constexpr double FinialX = 100, FinialTop = 1;
void finialPath(cairo_t* cr) {
    double cx = FinialX, t = FinialTop;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 1.3, t + 9);
    cairo_line_to(cr, cx - 0.8, t + 2);
    cairo_line_to(cr, cx + 0.8, t + 2);
    cairo_line_to(cr, cx + 1.3, t + 9);
    cairo_close_path(cr);
    // Without a new subpath cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, t + 5.2, 1.8, 0, 2 * M_PI);
    // the pearl is wide enough that row 1 stays lit in the 1-bit mask
    cairo_new_sub_path(cr);
    // The centre is at y = 2.4 and the radius is 1.4, so the top touches y = 1; buildShape leaves
    // row 0 clear.
    cairo_arc(cr, cx, t + 1.4, 1.4, 0, 2 * M_PI);
}

// Pagoda on the crag's peak: three roofs with upturned eaves.
void pagodaPath(cairo_t* cr) {
    // base sits just below the crag's top points, at y 60 and 62, so pagoda and rock join without
    // a gap. The tiers are stacked upwards with roof tops at 50, 37 and 26.
    double cx = 100, base = 64;
    struct Tier { double w, top, h; };
    const Tier tiers[] = {{40, base - 14, 14}, {32, base - 27, 12}, {24, base - 38, 10}};
    for (auto& t : tiers) {
        double hw = t.w / 2;
        // body
        cairo_rectangle(cr, cx - hw * 0.55, t.top + 3, hw * 1.1, t.h);
        // roof: slopes out to tips that curl up
        cairo_move_to(cr, cx - hw * 0.45, t.top);
        cairo_line_to(cr, cx + hw * 0.45, t.top);
        cairo_curve_to(cr, cx + hw * 0.75, t.top + 4, cx + hw * 0.95, t.top + 6, cx + hw + 3, t.top + 1);
        cairo_line_to(cr, cx + hw + 1, t.top + 6.5);
        cairo_line_to(cr, cx - hw - 1, t.top + 6.5);
        cairo_line_to(cr, cx - hw - 3, t.top + 1);
        cairo_curve_to(cr, cx - hw * 0.95, t.top + 6, cx - hw * 0.75, t.top + 4, cx - hw * 0.45, t.top);
        cairo_close_path(cr);
    }
    // spire
    cairo_rectangle(cr, cx - 1.5, base - 56, 3, 20);
    cairo_arc(cr, cx, base - 46, 3, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, base - 52, 2.2, 0, 2 * M_PI);
    // Part of this path as well, so the finial is in the mask; paintMountains fills it a second
    // time in gold.
    finialPath(cr);
}

// Outer edge of the frame with turned-in corners and notches along its sides.
void frameOutline(cairo_t* cr) {
    // Traced clockwise from the top left as one closed path, with cairo joining the arcs by
    // straight lines. Corner arcs are centred on the frame's corners and run counter-clockwise,
    // which bites a quarter circle out of the frame.
    const double c = 20;
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, FL, FT, c, M_PI / 2, 0);
    // carved cresting along the open stretch of the top edge
    for (double x = 950; x <= 1080; x += 22) {
        // Running from pi to 2 pi passes over the top, since y points down, so these six half
        // circles bulge outward.
        cairo_line_to(cr, x - 7, FT);
        cairo_arc(cr, x, FT, 7, M_PI, 2 * M_PI);
    }
    cairo_line_to(cr, FR - c, FT);
    cairo_arc_negative(cr, FR, FT, c, M_PI, M_PI / 2);
    // right side, notched
    for (double y = FT + 60; y < FB - 50; y += 56) {
        // Leaves the stretch around the side medallion at y = 560 smooth; of the steps 306, 362
        // and so on, 530 and 586 are skipped.
        if (y > 500 && y < 620) continue;
        cairo_line_to(cr, FR, y - 5);
        // Turning the negative way takes the arc through the inside of the frame, which makes a
        // notch instead of a bump.
        cairo_arc_negative(cr, FR, y, 5, -M_PI / 2, M_PI / 2);
    }
    cairo_arc_negative(cr, FR, FB, c, 3 * M_PI / 2, M_PI);
    // scalloped lower edge
    for (double x = FR - 50; x > FL + 40; x -= 34) {
        // The pendant hangs here, from x = 545 to 685.
        if (x > 530 && x < 700) continue;
        cairo_line_to(cr, x + 8, FB);
        cairo_arc(cr, x, FB, 8, 0, M_PI);
    }
    cairo_arc_negative(cr, FL, FB, c, 0, -M_PI / 2);
    for (double y = FB - 60; y > FT + 50; y -= 56) {
        if (y > 500 && y < 620) continue;
        cairo_line_to(cr, FL, y + 5);
        cairo_arc_negative(cr, FL, y, 5, M_PI / 2, -M_PI / 2);
    }
    cairo_close_path(cr);
}

// Side medallions, the bottom pendant and the upturned horn at the top right.
void frameOrnaments(cairo_t* cr) {
    // Centres lie 4 pixels inside the edge, so a radius of 24 passes the bitmap border and the
    // medallions are cut by it: the left one would begin at x = -6.
    for (double x : {FL + 4, FR - 4}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 560, 24, 0, 2 * M_PI);
    }
    // pendant: a cloud-scroll hanging under the middle of the bottom edge
    double cx = 615;
    cairo_move_to(cr, cx - 70, FB - 6);
    cairo_curve_to(cr, cx - 60, FB + 6, cx - 40, FB + 2, cx - 30, FB + 9);
    cairo_curve_to(cr, cx - 20, FB + 16, cx - 8, FB + 15, cx, FB + 14);
    cairo_curve_to(cr, cx + 8, FB + 15, cx + 20, FB + 16, cx + 30, FB + 9);
    cairo_curve_to(cr, cx + 40, FB + 2, cx + 60, FB + 6, cx + 70, FB - 6);
    cairo_close_path(cr);
    // finial on the top right corner post
    double fx = FR - 8;
    cairo_new_sub_path(cr);
    cairo_arc(cr, fx, FT - 22, 9, 0, 2 * M_PI);
    cairo_move_to(cr, fx - 12, FT + 4);
    cairo_curve_to(cr, fx - 10, FT - 6, fx - 4, FT - 8, fx - 3, FT - 14);
    cairo_line_to(cr, fx + 3, FT - 14);
    cairo_curve_to(cr, fx + 4, FT - 8, fx + 10, FT - 6, fx + 12, FT + 4);
    cairo_close_path(cr);
    cairo_move_to(cr, fx - 3, FT - 28);
    cairo_curve_to(cr, fx - 3, FT - 36, fx - 1, FT - 40, fx, FT - 46);
    cairo_curve_to(cr, fx + 1, FT - 40, fx + 3, FT - 36, fx + 3, FT - 28);
    cairo_close_path(cr);
}

// Title plaque with scrolled ends and a flame crest over its middle.
void plaquePath(cairo_t* cr) {
    // Symmetrical about PlaqueCX, the midpoint of PlaqueL and PlaqueR. The crest rises to y = 52,
    // and the end scrolls bulge about 20 pixels beyond the nominal left and right edges, which the
    // piercings in the top band have to clear.
    double l = PlaqueL, r = PlaqueR, t = PlaqueT, b = PlaqueB, my = (t + b) / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, l + 30, t);
    cairo_line_to(cr, PlaqueCX - 70, t);
    // crest
    cairo_curve_to(cr, PlaqueCX - 48, t - 4, PlaqueCX - 40, t - 22, PlaqueCX - 30, t - 30);
    cairo_curve_to(cr, PlaqueCX - 38, t - 50, PlaqueCX - 20, t - 64, PlaqueCX - 10, t - 78);
    cairo_curve_to(cr, PlaqueCX - 6, t - 86, PlaqueCX - 4, t - 96, PlaqueCX, t - 104);
    cairo_curve_to(cr, PlaqueCX + 4, t - 96, PlaqueCX + 6, t - 86, PlaqueCX + 10, t - 78);
    cairo_curve_to(cr, PlaqueCX + 20, t - 64, PlaqueCX + 38, t - 50, PlaqueCX + 30, t - 30);
    cairo_curve_to(cr, PlaqueCX + 40, t - 22, PlaqueCX + 48, t - 4, PlaqueCX + 70, t);
    cairo_line_to(cr, r - 30, t);
    // right scroll
    cairo_curve_to(cr, r - 10, t - 6, r + 8, t + 4, r + 10, my - 12);
    cairo_curve_to(cr, r + 24, my - 10, r + 24, my + 10, r + 10, my + 12);
    cairo_curve_to(cr, r + 8, b - 4, r - 10, b + 6, r - 30, b);
    cairo_line_to(cr, l + 30, b);
    cairo_curve_to(cr, l + 10, b + 6, l - 8, b - 4, l - 10, my + 12);
    cairo_curve_to(cr, l - 24, my + 10, l - 24, my - 10, l - 10, my - 12);
    cairo_curve_to(cr, l - 8, t + 4, l + 10, t - 6, l + 30, t);
    cairo_close_path(cr);
}

// Pierced openings through the frame, as centre points.
struct Piercing {
    double x, y;
    int kind;  // 0 lozenge (side bands), 1 coin (bottom band), 2 tuning dot
    // Height of a tuning dot in rows; the designed kinds leave it 0.
    int size = 0;
};

std::vector<Piercing> designedPiercings() {
    std::vector<Piercing> out;
    for (double y = 340; y <= 790; y += 30) {
        if (y > 510 && y < 610) continue;
        // 340 / 30 truncates to 11 and gives a coin, 370 / 30 to 12 and gives a lozenge.
        int kind = int(y / 30) % 2;  // coins and lozenges alternate down the sides
        out.push_back({(FL + IL) / 2, y, kind});
        out.push_back({(IR + FR) / 2, y, kind});
    }
    for (double x = 96; x <= 1130; x += 30) {
        if (x > 530 && x < 700) continue;
        out.push_back({x, (IB + FB) / 2, 1});
    }
    for (double x = 96; x <= 340; x += 30) out.push_back({x, (FT + IT) / 2, 0});
    for (double x = 936; x <= 1056; x += 30) out.push_back({x, (FT + IT) / 2, 0});
    return out;
}

// Appends nothing for kind 2, whose dots are cleared straight in the mask.
void piercingPath(cairo_t* cr, const Piercing& p) {
    if (p.kind == 0) {
        cairo_move_to(cr, p.x, p.y - 9);
        cairo_line_to(cr, p.x + 6, p.y);
        cairo_line_to(cr, p.x, p.y + 9);
        cairo_line_to(cr, p.x - 6, p.y);
        cairo_close_path(cr);
    } else if (p.kind == 1) {
        // an old coin: round hole with a square boss left standing
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x, p.y, 8.5, 0, 2 * M_PI);
        // The boss depends on the even-odd fill rule; under the winding rule the square would be
        // swallowed by the round hole.
        cairo_rectangle(cr, p.x - 3.5, p.y - 3.5, 7, 7);
    }
}

// Window-sized coverage canvas with one byte per pixel. It owns both cairo handles and releases
// them on scope exit, the context first. Use it in place, since a copy would hold the same
// handles.
struct A8 {
    cairo_surface_t* s;
    cairo_t* cr;
    A8() {
        s = cairo_image_surface_create(CAIRO_FORMAT_A8, W, H);
        cr = cairo_create(s);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
    }
    ~A8() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
};

// mask marks the pixels that belong to the window; holes keeps the positions so that paintFrame
// can put rims round them.
struct Shape {
    Bits mask;
    std::vector<Piercing> holes;
};

// Adds up the silhouette by filling part after part with opaque coverage, so overlaps simply
// merge. Separate fills keep the winding of one part from cancelling another.
void fillShape(cairo_t* cr) {
    frameOutline(cr);
    cairo_fill(cr);
    frameOrnaments(cr);
    cairo_fill(cr);
    cairo_arc(cr, MoonX, MoonY, MoonR, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_save(cr);
    // The crag dips below FT + 20 further right, where a polygon closed at that height turns over
    // and fills beneath it. The clip at the same height discards this and confines the crag to the
    // frame's width.
    cairo_rectangle(cr, FL, 0, FR - FL, FT + 20);
    cairo_clip(cr);
    ridgePath(cr, crag(), FT + 20);
    cairo_fill(cr);
    cairo_restore(cr);
    pagodaPath(cr);
    cairo_fill(cr);
    plaquePath(cr);
    cairo_fill(cr);
}

// Clears one centred span per row, shaped like a disc of diameter d. Inside solid mask a span cuts
// one run into two, so the dot adds d runs. For d = 3 the spans are 2, 3 and 2 pixels wide.
void punchDot(Bits& m, const Piercing& p) {
    int d = p.size;
    int top = int(p.y) - d / 2;
    for (int j = 0; j < d; ++j) {
        double dy = (j + 0.5) - d / 2.0;
        int span = std::max(1, int(std::lround(2 * std::sqrt(std::max(0.0, d * d / 4.0 - dy * dy)))));
        int x0 = int(p.x) - span / 2;
        for (int x = x0; x < x0 + span; ++x) m.set(x, top + j, false);
    }
}

// Draws silhouette and openings on separate canvases, thresholds them into one bit per pixel, then
// adds dots until countRuns gives exactly kRuns. drawLauncher calls this before painting because
// the rims need the final holes.
Shape buildShape() {
    A8 body, holes;
    fillShape(body.cr);
    Shape shape;
    shape.holes = designedPiercings();
    cairo_set_fill_rule(holes.cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (auto& p : shape.holes) piercingPath(holes.cr, p);
    cairo_fill(holes.cr);
    cairo_surface_flush(body.s);
    cairo_surface_flush(holes.s);
    Bits& m = shape.mask;
    m.w = W;
    m.h = H;
    m.on.assign(size_t(W) * H, 0);
    const uint8_t* bd = cairo_image_surface_get_data(body.s);
    const uint8_t* hd = cairo_image_surface_get_data(holes.s);
    int st = cairo_image_surface_get_stride(body.s);
    // Row 0 stays clear. A pixel belongs to the window where the silhouette covers at least half
    // of it and the openings less than half; both canvases have one format and width, so one
    // stride serves for both.
    for (int y = 1; y < H; ++y)
        for (int x = 0; x < W; ++x)
            m.set(x, y, bd[size_t(y) * st + x] >= 128 && hd[size_t(y) * st + x] < 128);

    // Bring the run count to its exact figure with small round piercings in
    // the side bands, between the lozenges, alternating sides from the middle.
    int have = countRuns(m);
    // Dots can only add runs, so an excess is an error in the design. A shortfall of 1 or 2 is
    // refused as well, since the division below yields dots of 3 to 5 rows.
    int need = kRuns - have;
    if (need < 0) fail("mask design has " + std::to_string(have) + " runs, more than " + std::to_string(kRuns));
    if (need > 0 && need < 3) fail("mask design leaves " + std::to_string(need) + " runs, too few to tune");
    // Places lie midway between designed piercings, for instance 625 between 610 and 640. The 22
    // side places are used up before the bottom band.
    std::vector<std::pair<double, double>> spots;
    for (double y : {625.0, 475.0, 655.0, 445.0, 685.0, 415.0, 715.0, 385.0, 745.0, 355.0, 775.0})
        for (double x : {(FL + IL) / 2, (IR + FR) / 2}) spots.push_back({x, y});
    for (double x = 111; x <= 1115; x += 30) {
        if (x > 530 && x < 700) continue;
        spots.push_back({x, (IB + FB) / 2});
    }
    // Rounded up, so no dot needs more than 5 rows. With need = 23 there are 5 dots: the first
    // three get 5 rows and the other two get 4.
    int n = (need + 4) / 5;
    std::fprintf(stderr, "mask: %d runs by design, %d tuning dots\n", have, n);
    if (n > int(spots.size())) fail("not enough places to tune the mask: " + std::to_string(need) + " runs short");
    for (int i = 0; i < n; ++i) {
        Piercing p{spots[i].first, spots[i].second, 2, need / n + (i < need % n ? 1 : 0)};
        int before = countRuns(m);
        punchDot(m, p);
        // A dot that touched an opening or the edge of the band could add a different number, so
        // the effect is checked dot by dot.
        if (countRuns(m) != before + p.size) fail("tuning dot did not add its height in runs");
        shape.holes.push_back(p);
    }
    if (countRuns(m) != kRuns) fail("mask run count is " + std::to_string(countRuns(m)));
    return shape;
}

// ---------------------------------------------------------------- painting

void rgb(cairo_t* cr, int r, int g, int b, double a = 1) { cairo_set_source_rgba(cr, r / 255.0, g / 255.0, b / 255.0, a); }

void stop(cairo_pattern_t* p, double o, int r, int g, int b, double a = 1) {
    cairo_pattern_add_color_stop_rgba(p, o, r / 255.0, g / 255.0, b / 255.0, a);
}

// Light and dark bands alternate along the given line, which reads as polished metal. The caller
// owns the returned pattern.
cairo_pattern_t* goldLinear(double x0, double y0, double x1, double y1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    stop(p, 0.00, 255, 244, 190);
    stop(p, 0.22, 240, 196, 92);
    stop(p, 0.48, 168, 104, 30);
    stop(p, 0.62, 226, 170, 70);
    stop(p, 0.80, 255, 226, 140);
    stop(p, 1.00, 140, 80, 20);
    return p;
}

// Takes over the pattern: its reference is dropped here, so the caller must not use it afterwards.
// The fill also clears the current path.
void fillWith(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The colour reaches zero alpha at radius r, so the disc shows no edge. The arc is appended to the
// current path, which should therefore be empty on entry.
void glow(cairo_t* cr, double x, double y, double r, int cr_, int cg, int cb, double a) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    stop(p, 0, cr_, cg, cb, a);
    stop(p, 0.4, cr_, cg, cb, a * 0.35);
    stop(p, 1, cr_, cg, cb, 0);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillWith(cr, p);
}

// Painted first and opaque over the whole canvas, so what follows blends onto solid colour. The
// brightest band lies at 0.56 of the height, about y = 487.
void paintSky(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, H);
    stop(sky, 0.00, 28, 4, 10);
    stop(sky, 0.30, 62, 9, 18);
    stop(sky, 0.47, 118, 24, 22);
    stop(sky, 0.56, 176, 62, 30);
    stop(sky, 0.62, 128, 34, 22);
    stop(sky, 1.00, 36, 6, 6);
    cairo_rectangle(cr, 0, 0, W, H);
    fillWith(cr, sky);
    // the moon's light over the sky
    glow(cr, MoonX, MoonY + 40, 560, 255, 120, 50, 0.32);
    glow(cr, 900, 480, 420, 255, 110, 40, 0.18);
}

void paintMoon(cairo_t* cr) {
    // The inner circle is shifted up and to the left, which moves the highlight off centre and
    // makes the disc look round.
    cairo_pattern_t* p = cairo_pattern_create_radial(MoonX - 28, MoonY - 34, 8, MoonX, MoonY, MoonR);
    stop(p, 0.0, 255, 240, 196);
    stop(p, 0.45, 252, 190, 110);
    stop(p, 0.80, 226, 118, 56);
    stop(p, 1.0, 170, 54, 30);
    cairo_arc(cr, MoonX, MoonY, MoonR, 0, 2 * M_PI);
    fillWith(cr, p);
    // maria: soft darker patches
    Rng rng(7);
    for (int i = 0; i < 14; ++i) {
        double a = rng.range(0, 2 * M_PI), d = rng.range(0, MoonR * 0.75);
        double x = MoonX + std::cos(a) * d, y = MoonY + std::sin(a) * d, r = rng.range(10, 34);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        stop(g, 0, 190, 84, 40, 0.30);
        stop(g, 1, 190, 84, 40, 0);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillWith(cr, g);
    }
    // gold rim: the moon is set into the window like a medallion
    cairo_set_line_width(cr, 6);
    // A 6-pixel stroke at radius 115 covers 112 to 118 and so straddles the disc's edge; what
    // falls outside the mask is blacked out later.
    cairo_arc(cr, MoonX, MoonY, MoonR - 1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1.0, 0.86, 0.5, 0.85);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, MoonX, MoonY, MoonR - 6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.55, 0.18, 0.05, 0.6);
    cairo_stroke(cr);
}

void paintClouds(cairo_t* cr) {
    Rng rng(23);
    for (int i = 0; i < 26; ++i) {
        double y = rng.range(300, 470), x = rng.range(IL - 100, IR + 60), w = rng.range(120, 320), h = rng.range(10, 22);
        // 1 at the moon's x, falling to 0 at 700 pixels to either side. At x = 562 it is 0.5, and
        // the cloud's upper edge gets alpha 0.37.
        double lit = std::max(0.0, 1 - std::abs(x - MoonX) / 700);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, w, h);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restored before filling: the path keeps its stretched shape, while the gradient that
        // follows is given in canvas coordinates.
        cairo_restore(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y - h, 0, y + h);
        stop(p, 0, 255, 190, 110, 0.22 + 0.3 * lit);
        stop(p, 0.35, 120, 30, 28, 0.35);
        stop(p, 1, 60, 10, 14, 0.0);
        fillWith(cr, p);
    }
}

void paintMountains(cairo_t* cr) {
    // r, g, b is the body colour and tr, tg, tb the tint at the top of the gradient. Layers are
    // listed far to near, because later ones cover earlier ones.
    struct Layer { Pts ctrl; uint64_t seed; double rough; int r, g, b; int tr, tg, tb; };
    const Layer layers[] = {
        {{{0, 470}, {140, 440}, {260, 452}, {380, 410}, {520, 440}, {660, 398}, {800, 430}, {960, 392},
          {1100, 428}, {1223, 410}}, 31, 5, 116, 36, 34, 214, 112, 72},
        {{{0, 540}, {120, 500}, {240, 520}, {330, 476}, {470, 520}, {600, 488}, {760, 522}, {900, 470},
          {1040, 510}, {1223, 480}}, 32, 7, 98, 26, 24, 160, 62, 38},
    };
    for (auto& l : layers) {
        Pts r = ridge(l.ctrl, l.rough, l.seed);
        ridgePath(cr, r, H);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 380, 0, 640);
        stop(p, 0, l.tr, l.tg, l.tb);
        stop(p, 0.35, l.r, l.g, l.b);
        stop(p, 1, l.r / 2, l.g / 2, l.b / 2);
        fillWith(cr, p);
        // haze at the foot of each range
        cairo_pattern_t* mist = cairo_pattern_create_linear(0, 470, 0, 600);
        // The haze is painted inside the loop, so the far range is veiled twice and the near one
        // once, which adds depth.
        stop(mist, 0, 230, 120, 80, 0);
        stop(mist, 0.6, 230, 120, 80, 0.22);
        stop(mist, 1, 230, 120, 80, 0);
        cairo_rectangle(cr, 0, 470, W, 130);
        fillWith(cr, mist);
    }
    // distant fortress on the far range, lamps lit
    {
        double bx = 380, by = 418;
        // Walls, towers, battlements and roof go into one path filled once, so the nearly opaque
        // colour has no seams where parts overlap.
        cairo_rectangle(cr, bx - 34, by - 16, 68, 24);
        cairo_rectangle(cr, bx - 40, by - 30, 12, 38);
        cairo_rectangle(cr, bx + 28, by - 30, 12, 38);
        cairo_rectangle(cr, bx - 9, by - 42, 18, 50);
        for (double x = bx - 40; x < bx + 40; x += 6) cairo_rectangle(cr, x, by - 20, 3, 4);
        cairo_move_to(cr, bx - 13, by - 42);
        cairo_line_to(cr, bx, by - 56);
        cairo_line_to(cr, bx + 13, by - 42);
        cairo_close_path(cr);
        rgb(cr, 74, 18, 20, 0.95);
        cairo_fill(cr);
        for (auto [x, y] : {std::pair{bx - 34.0, by - 22.0}, {bx + 34.0, by - 22.0}, {bx, by - 34.0}, {bx - 16.0, by - 6.0},
                            {bx + 14.0, by - 6.0}}) {
            glow(cr, x, y, 7, 255, 170, 70, 0.6);
            cairo_rectangle(cr, x - 1, y - 1.5, 2, 3);
            rgb(cr, 255, 220, 140);
            cairo_fill(cr);
        }
    }
    // The crag is solid where it rises over the frame and dissolves into the
    // valley mist inside it; only its foot at the left stays dark.
    const Pts& c = crag();
    ridgePath(cr, c, H);
    // Opaque down to y = 245, about where the frame begins, then fading to nothing at 430. The
    // part that forms the window's outline thus stays solid.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 60, 0, 430);
    stop(p, 0, 96, 22, 24);
    stop(p, 0.5, 58, 12, 14);
    stop(p, 0.72, 60, 14, 16, 0.75);
    stop(p, 1, 120, 40, 34, 0);
    fillWith(cr, p);
    // Roughness 0 adds no displacement; the split just puts extra points on the stretches that run
    // rightwards, for the jitter below to move.
    Pts cliff = ridge({{IL - 40, 230}, {120, 330}, {170, 420}, {150, 520}, {110, 610}, {70, 690}, {IL - 40, 740}}, 0,
                      3);
    {
        Rng jag(5);
        cairo_move_to(cr, 0, 200);
        for (auto& q : cliff) cairo_line_to(cr, q.first + jag.range(-6, 6), q.second);
        cairo_line_to(cr, 0, 760);
        cairo_close_path(cr);
        cairo_pattern_t* cp = cairo_pattern_create_linear(0, 250, 180, 250);
        stop(cp, 0, 34, 6, 8);
        stop(cp, 0.8, 58, 12, 14);
        stop(cp, 1, 110, 34, 28);
        fillWith(cr, cp);
        cairo_move_to(cr, cliff.front().first, cliff.front().second);
        // Same seed as jag, so the stroke repeats the jitter of the filled edge and lies on it.
        // Both loops must make the same draws.
        Rng jag2(5);
        for (auto& q : cliff) cairo_line_to(cr, q.first + jag2.range(-6, 6), q.second);
        cairo_set_line_width(cr, 2.5);
        rgb(cr, 255, 140, 80, 0.35);
        cairo_stroke(cr);
    }
    // facets: light where the slopes face the moon
    cairo_save(cr);
    ridgePath(cr, c, H);
    cairo_clip(cr);
    Rng rng(41);
    for (size_t i = 0; i + 1 < c.size(); i += 4) {
        auto q = c[i];
        if (q.first > 720) break;
        double len = rng.range(40, 140), dx = rng.range(-30, 30);
        // Facets right of the moon are lit twice as often. Either branch makes one draw, so the
        // choice does not disturb the later sequence.
        bool lit = q.first < MoonX ? rng.uni() < 0.35 : rng.uni() < 0.7;
        cairo_move_to(cr, q.first, q.second);
        cairo_line_to(cr, q.first + dx + rng.range(8, 26), q.second + len);
        cairo_line_to(cr, q.first + dx - rng.range(8, 26), q.second + len * 0.8);
        cairo_close_path(cr);
        cairo_pattern_t* f = cairo_pattern_create_linear(0, q.second, 0, q.second + len);
        if (lit) {
            stop(f, 0, 255, 140, 90, 0.16);
            stop(f, 1, 255, 140, 90, 0);
        } else {
            stop(f, 0, 0, 0, 0, 0.22);
            stop(f, 1, 0, 0, 0, 0);
        }
        fillWith(cr, f);
    }
    cairo_restore(cr);
    // rim light from the moon
    cairo_save(cr);
    ridgePath(cr, c, H);
    cairo_clip(cr);
    cairo_move_to(cr, c.front().first, c.front().second);
    for (auto& q : c) cairo_line_to(cr, q.first, q.second);
    // The clip removes the outer half of this stroke, leaving a rim of about 2.5 pixels inside the
    // crag.
    cairo_set_line_width(cr, 5);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 700, 0);
    stop(rim, 0, 255, 170, 90, 0.85);
    stop(rim, 0.45, 255, 150, 70, 0.7);
    stop(rim, 1, 255, 120, 60, 0.1);
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    cairo_restore(cr);
    // pagoda, black against the moon, with lit windows
    pagodaPath(cr);
    rgb(cr, 26, 4, 6);
    cairo_fill(cr);
    // the finial is gilt, catching the moonlight above the dark spire
    glow(cr, FinialX, FinialTop + 3, 9, 255, 170, 70, 0.35);
    finialPath(cr);
    cairo_set_source(cr, goldLinear(FinialX - 3, FinialTop, FinialX + 3, FinialTop + 10));
    // The context holds its own reference to its source, so dropping the creator's here leaves the
    // pattern alive until another source is set. The same pairing recurs wherever goldLinear is
    // passed straight to cairo_set_source.
    cairo_pattern_destroy(cairo_get_source(cr));
    cairo_fill(cr);
    rgb(cr, 255, 200, 90);
    for (auto [x, y] : {std::pair{96.0, 56.0}, {103.0, 56.0}, {99.0, 43.0}, {100.0, 32.0}}) {
        cairo_rectangle(cr, x - 1, y - 1.5, 2.5, 3.5);
        cairo_fill(cr);
        glow(cr, x, y, 6, 255, 170, 60, 0.5);
    }
}

void paintLake(cairo_t* cr) {
    // water in the valley, catching the moon
    double top = 606;
    cairo_move_to(cr, IL, top);
    cairo_curve_to(cr, 300, top - 6, 700, top + 8, IR, top);
    cairo_line_to(cr, IR, 700);
    cairo_line_to(cr, IL, 700);
    cairo_close_path(cr);
    cairo_pattern_t* w = cairo_pattern_create_linear(0, top, 0, 700);
    stop(w, 0, 150, 48, 30);
    stop(w, 1, 50, 9, 10);
    fillWith(cr, w);
    Rng rng(53);
    for (int i = 0; i < 120; ++i) {
        double y = rng.range(top + 2, 696);
        // The glitter widens towards the viewer: 20 pixels to either side at the far shore, 65 at
        // 50 pixels below it.
        double spread = 20 + (y - top) * 0.9;
        double x = MoonX + rng.range(-spread, spread);
        double len = rng.range(8, 40) * (1 - std::abs(x - MoonX) / (spread + 40));
        double a = 0.6 * (1 - (y - top) / 110);
        cairo_rectangle(cr, x - len / 2, y, len, rng.range(1, 2.2));
        rgb(cr, 255, 214, 140, std::max(0.1, a));
        cairo_fill(cr);
    }
}

void paintForeground(cairo_t* cr) {
    // dark rocks and pines along the lower left
    Pts rocks = ridge({{0, 740}, {70, 690}, {150, 712}, {230, 676}, {330, 716}, {430, 730}, {560, 770}, {700, 800}},
                      5, 61);
    ridgePath(cr, rocks, H);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 670, 0, 820);
    stop(p, 0, 48, 10, 10);
    stop(p, 1, 14, 3, 3);
    fillWith(cr, p);
    auto pine = [&](double x, double base, double h) {
        for (int k = 0; k < 6; ++k) {
            // Six overlapping triangles, narrower as k grows. The tip stands about 1.11 h above
            // base, so h = 70 gives a tree of some 78 pixels.
            double y = base - h * (k / 6.0), w = h * 0.28 * (1 - k / 7.0);
            cairo_move_to(cr, x - w, y);
            cairo_line_to(cr, x, y - h * 0.28);
            cairo_line_to(cr, x + w, y);
            cairo_close_path(cr);
        }
        cairo_rectangle(cr, x - 1.5, base - 4, 3, 10);
        rgb(cr, 20, 4, 5);
        cairo_fill(cr);
    };
    pine(84, 700, 70);
    pine(112, 708, 52);
    pine(250, 688, 84);
    pine(282, 700, 56);
    pine(410, 732, 48);
    // rising embers
    Rng rng(71);
    for (int i = 0; i < 170; ++i) {
        double x = rng.range(IL + 4, IR - 4), y = rng.range(IT + 20, IB - 6);
        double r = rng.range(0.6, 1.8);
        // Embers low in the scene are brighter: the factor runs from 0.4 at IT to 1 at IB.
        double a = rng.range(0.35, 0.95) * (0.4 + 0.6 * (y - IT) / (IB - IT));
        glow(cr, x, y, r * 4, 255, 150, 50, a * 0.45);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        rgb(cr, 255, 226, 150, a);
        cairo_fill(cr);
    }
    // ground mist
    cairo_pattern_t* m = cairo_pattern_create_linear(0, 690, 0, IB);
    stop(m, 0, 200, 80, 60, 0);
    stop(m, 0.5, 200, 80, 60, 0.16);
    stop(m, 1, 80, 20, 20, 0.3);
    cairo_rectangle(cr, 0, 690, W, IB - 690);
    fillWith(cr, m);
}

void paintRays(cairo_t* cr) {
    Rng rng(83);
    for (int i = 0; i < 9; ++i) {
        double a = rng.range(0.15, 1.25), spread = rng.range(0.02, 0.06);
        cairo_move_to(cr, MoonX, MoonY);
        cairo_line_to(cr, MoonX + std::cos(a - spread) * 1400, MoonY + std::sin(a - spread) * 1400);
        cairo_line_to(cr, MoonX + std::cos(a + spread) * 1400, MoonY + std::sin(a + spread) * 1400);
        cairo_close_path(cr);
        // The gradient starts at the moon's edge. Nearer the centre the rays keep their first
        // colour, which the moon, painted later, covers.
        cairo_pattern_t* p = cairo_pattern_create_radial(MoonX, MoonY, MoonR, MoonX, MoonY, 1000);
        stop(p, 0, 255, 200, 130, 0.16);
        stop(p, 1, 255, 160, 90, 0);
        fillWith(cr, p);
    }
}

// Gold moulding: a bevelled stroke along a path, light from the upper left.
void moulding(cairo_t* cr, double width, double x0, double y0, double x1, double y1) {
    // Strokes the current path three times, wide and dark, then gold, then a thin highlight, and
    // uses it up. A width of 7 gives strokes of 9, 7 and 1.75. The round line join stays set on cr
    // afterwards.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width + 2);
    rgb(cr, 40, 8, 4, 0.9);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    cairo_set_source(cr, goldLinear(x0, y0, x1, y1));
    cairo_pattern_destroy(cairo_get_source(cr));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, width * 0.25));
    rgb(cr, 255, 250, 215, 0.55);
    cairo_stroke(cr);
}

void paintFrame(cairo_t* cr, const std::vector<Piercing>& holes) {
    // lacquer band
    cairo_save(cr);
    // Under this rule the outline plus the inner rectangle clip to the band between them, so the
    // lacquer does not cover the scene.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    frameOutline(cr);
    cairo_rectangle(cr, IL, IT, IR - IL, IB - IT);
    cairo_clip(cr);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, FT, 0, FB);
    stop(band, 0, 128, 20, 24);
    stop(band, 0.5, 96, 13, 17);
    stop(band, 1, 64, 8, 10);
    cairo_rectangle(cr, 0, 0, W, H);
    fillWith(cr, band);
    // fine carved fret lines running along the band
    cairo_set_line_width(cr, 1);
    // Half-pixel offsets centre the 1-pixel lines on pixel rows and columns. The dark copy one
    // pixel down and right makes them look engraved.
    for (double off : {6.5, 28.5}) {
        cairo_rectangle(cr, FL + off, FT + off, FR - FL - 2 * off, FB - FT - 2 * off);
        rgb(cr, 214, 150, 60, 0.55);
        cairo_stroke(cr);
        cairo_rectangle(cr, FL + off + 1, FT + off + 1, FR - FL - 2 * off, FB - FT - 2 * off);
        rgb(cr, 30, 4, 4, 0.5);
        cairo_stroke(cr);
    }
    // Drops both the clip and the even-odd rule; the mouldings straddle the band's edges and must
    // not be cut.
    cairo_restore(cr);

    // outer and inner mouldings
    frameOutline(cr);
    moulding(cr, 7, FL, FT, FR, FB);
    cairo_rectangle(cr, IL - 2, IT - 2, IR - IL + 4, IB - IT + 4);
    moulding(cr, 6, IL, IT, IR, IB);
    // the opening is set back: shadow falls onto the scene
    for (int i = 0; i < 14; ++i) {
        cairo_rectangle(cr, IL + 1 + i, IT + 1 + i, IR - IL - 2 - 2 * i, IB - IT - 2 - 2 * i);
        rgb(cr, 10, 0, 0, 0.09 * (1 - i / 14.0));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }

    // rims round every piercing
    for (auto& p : holes) {
        if (p.kind == 2) {
            cairo_arc(cr, p.x + 0.5, p.y, p.size / 2.0 + 1.5, 0, 2 * M_PI);
        } else {
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y);
            // Scaling about the piercing's centre paints a shape 1.3 times as large. The hole
            // itself is blacked out through the mask at the end, and the excess remains as a gold
            // rim.
            cairo_scale(cr, 1.3, 1.3);
            cairo_translate(cr, -p.x, -p.y);
            piercingPath(cr, p);
            cairo_restore(cr);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_source(cr, goldLinear(p.x - 10, p.y - 10, p.x + 10, p.y + 10));
        cairo_pattern_destroy(cairo_get_source(cr));
        cairo_fill(cr);
        // The fill rule outlives the loop, and the overlapping ornament paths painted later count
        // on winding.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }

    // corner pieces: gold cloud scrolls with a red boss
    auto corner = [&](double x, double y, double sx, double sy) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // sx and sy of 1 or -1 mirror one scroll into the four corners. The transform is undone
        // before the gold is set, so the gradient runs from the upper left in all of them.
        cairo_scale(cr, sx, sy);
        cairo_move_to(cr, 4, 4);
        cairo_line_to(cr, 62, 4);
        cairo_curve_to(cr, 54, 12, 44, 12, 40, 20);
        cairo_curve_to(cr, 34, 30, 30, 34, 20, 40);
        cairo_curve_to(cr, 12, 44, 12, 54, 4, 62);
        cairo_close_path(cr);
        cairo_restore(cr);
        cairo_set_source(cr, goldLinear(x - 30, y - 30, x + 30, y + 30));
        cairo_pattern_destroy(cairo_get_source(cr));
        cairo_fill_preserve(cr);
        rgb(cr, 60, 12, 4, 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        double bx = x + sx * 17, by = y + sy * 17;
        cairo_arc(cr, bx, by, 7, 0, 2 * M_PI);
        cairo_pattern_t* gem = cairo_pattern_create_radial(bx - 2, by - 2, 1, bx, by, 7);
        stop(gem, 0, 255, 150, 130);
        stop(gem, 0.5, 200, 20, 24);
        stop(gem, 1, 90, 0, 6);
        fillWith(cr, gem);
        cairo_arc(cr, bx, by, 7.5, 0, 2 * M_PI);
        rgb(cr, 255, 220, 120);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
    corner(FL + 3, FT + 3, 1, 1);
    corner(FR - 3, FT + 3, -1, 1);
    corner(FL + 3, FB - 3, 1, -1);
    corner(FR - 3, FB - 3, -1, -1);
}

void paintOrnaments(cairo_t* cr) {
    // side medallions
    for (double x : {FL + 4, FR - 4}) {
        cairo_arc(cr, x, 560, 24, 0, 2 * M_PI);
        cairo_set_source(cr, goldLinear(x - 24, 536, x + 24, 584));
        cairo_pattern_destroy(cairo_get_source(cr));
        cairo_fill(cr);
        cairo_arc(cr, x, 560, 16, 0, 2 * M_PI);
        cairo_pattern_t* gem = cairo_pattern_create_radial(x - 5, 554, 2, x, 560, 16);
        stop(gem, 0, 255, 170, 150);
        stop(gem, 0.45, 210, 24, 30);
        stop(gem, 1, 80, 0, 6);
        fillWith(cr, gem);
        cairo_arc(cr, x, 560, 20, 0, 2 * M_PI);
        rgb(cr, 110, 50, 10, 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // pendant and finial in the gold of the mouldings
    struct Part { double x, y, w, h; };
    // frameOrnaments emits medallions, pendant and finial together. The clip picks one part at a
    // time, so a gradient can be fitted to it.
    for (Part p : {Part{500, FB - 4, 230, 30}, Part{FR - 40, FT - 60, 60, 68}}) {
        cairo_save(cr);
        cairo_rectangle(cr, p.x, p.y, p.w, p.h);
        cairo_clip(cr);
        frameOrnaments(cr);
        cairo_set_source(cr, goldLinear(p.x + p.w * 0.2, p.y, p.x + p.w * 0.8, p.y + p.h));
        cairo_pattern_destroy(cairo_get_source(cr));
        cairo_fill_preserve(cr);
        rgb(cr, 70, 20, 4);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_arc(cr, 615, FB + 2, 6, 0, 2 * M_PI);
    rgb(cr, 190, 20, 26);
    cairo_fill(cr);
    double fx = FR - 8, fy = FT - 22;
    cairo_arc(cr, fx, fy, 6, 0, 2 * M_PI);
    cairo_pattern_t* gem = cairo_pattern_create_radial(fx - 2, fy - 2, 1, fx, fy, 6);
    stop(gem, 0, 255, 180, 160);
    stop(gem, 0.5, 210, 24, 30);
    stop(gem, 1, 90, 0, 6);
    fillWith(cr, gem);
}

void paintPlaque(cairo_t* cr) {
    // drop shadow over the frame and scene
    cairo_save(cr);
    // The shadow is the same outline moved down 6 pixels, and it has to be painted before the body
    // that goes over it.
    cairo_translate(cr, 0, 6);
    plaquePath(cr);
    rgb(cr, 10, 0, 0, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);

    plaquePath(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, PlaqueT - 100, 0, PlaqueB);
    stop(body, 0, 150, 26, 28);
    stop(body, 0.55, 112, 16, 20);
    stop(body, 1, 58, 6, 8);
    fillWith(cr, body);
    plaquePath(cr);
    moulding(cr, 6, PlaqueL, PlaqueT - 100, PlaqueR, PlaqueB);
    // inner gold border
    double l = PlaqueL + 14, t = PlaqueT + 12, r = PlaqueR - 14, b = PlaqueB - 12;
    cairo_rectangle(cr, l, t, r - l, b - t);
    cairo_set_line_width(cr, 1.5);
    rgb(cr, 232, 180, 80, 0.9);
    cairo_stroke(cr);
    cairo_rectangle(cr, l + 4, t + 4, r - l - 8, b - t - 8);
    cairo_set_line_width(cr, 0.8);
    rgb(cr, 232, 180, 80, 0.6);
    cairo_stroke(cr);

    // crest jewel
    double jy = PlaqueT - 46;
    glow(cr, PlaqueCX, jy, 40, 255, 120, 60, 0.6);
    cairo_arc(cr, PlaqueCX, jy, 15, 0, 2 * M_PI);
    cairo_set_source(cr, goldLinear(PlaqueCX - 15, jy - 15, PlaqueCX + 15, jy + 15));
    cairo_pattern_destroy(cairo_get_source(cr));
    cairo_fill(cr);
    cairo_arc(cr, PlaqueCX, jy, 11, 0, 2 * M_PI);
    cairo_pattern_t* gem = cairo_pattern_create_radial(PlaqueCX - 4, jy - 4, 1, PlaqueCX, jy, 11);
    stop(gem, 0, 255, 210, 190);
    stop(gem, 0.35, 240, 40, 40);
    stop(gem, 1, 90, 0, 8);
    fillWith(cr, gem);
    // flame tongues of gold on the crest
    cairo_move_to(cr, PlaqueCX, PlaqueT - 100);
    cairo_curve_to(cr, PlaqueCX + 6, PlaqueT - 84, PlaqueCX + 3, PlaqueT - 72, PlaqueCX, PlaqueT - 64);
    cairo_curve_to(cr, PlaqueCX - 3, PlaqueT - 72, PlaqueCX - 6, PlaqueT - 84, PlaqueCX, PlaqueT - 100);
    cairo_set_source(cr, goldLinear(PlaqueCX, PlaqueT - 100, PlaqueCX, PlaqueT - 64));
    cairo_pattern_destroy(cairo_get_source(cr));
    cairo_fill(cr);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, PlaqueCX + s * 16, PlaqueT - 28);
        cairo_curve_to(cr, PlaqueCX + s * 34, PlaqueT - 36, PlaqueCX + s * 30, PlaqueT - 50, PlaqueCX + s * 22,
                       PlaqueT - 58);
        cairo_curve_to(cr, PlaqueCX + s * 24, PlaqueT - 46, PlaqueCX + s * 18, PlaqueT - 38, PlaqueCX + s * 10,
                       PlaqueT - 34);
        cairo_close_path(cr);
        cairo_set_source(cr, goldLinear(PlaqueCX - 30, PlaqueT - 60, PlaqueCX + 30, PlaqueT - 26));
        cairo_pattern_destroy(cairo_get_source(cr));
        cairo_fill(cr);
    }

    // the title
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_from_string("DejaVu Serif Condensed Bold");
    pango_font_description_set_absolute_size(fd, 58 * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, "VelnariQuorleth", -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    double maxW = (PlaqueR - PlaqueL) - 60;
    // Shrinks the title if its ink is wider than the 476 pixels available and does not enlarge it:
    // 595 pixels would give a scale of 0.8.
    double scale = std::min(1.0, maxW / ink.width);
    double cx = PlaqueCX, cy = (PlaqueT + PlaqueB) / 2 + 1;
    // Replaces the current path with the title's outline, its ink centred at (cx + dx, cy + dy).
    // The path stays put once the matrix is reset, so strokes and gradients work in unscaled
    // pixels. Resetting to identity assumes that no outer transform is in force.
    auto place = [&](double dx, double dy) {
        cairo_identity_matrix(cr);
        cairo_translate(cr, cx + dx, cy + dy);
        cairo_scale(cr, scale, scale);
        cairo_move_to(cr, -ink.x - ink.width / 2.0, -ink.y - ink.height / 2.0);
        cairo_new_path(cr);
        cairo_move_to(cr, -ink.x - ink.width / 2.0, -ink.y - ink.height / 2.0);
        pango_cairo_layout_path(cr, layout);
        cairo_identity_matrix(cr);
    };
    place(0, 0);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // These strokes lie under the gold: the fill that follows covers their inner half, leaving a
    // soft glow outside a dark outline.
    cairo_set_line_width(cr, 9);
    rgb(cr, 255, 120, 40, 0.18);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    rgb(cr, 30, 2, 2, 0.95);
    cairo_stroke(cr);
    cairo_restore(cr);
    place(0, 0);
    double th = ink.height * scale;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - th / 2, 0, cy + th / 2);
    stop(g, 0.00, 255, 250, 214);
    stop(g, 0.40, 250, 214, 110);
    stop(g, 0.52, 190, 122, 34);
    stop(g, 0.70, 236, 178, 76);
    stop(g, 1.00, 150, 88, 20);
    fillWith(cr, g);
    // bright edge along the top of the letters
    place(0, -1.2);
    cairo_save(cr);
    place(0, 0);
    cairo_clip(cr);
    // Inside a clip of the letters, the even-odd rule fills the canvas except for the letters
    // moved down by 1.3. What remains is a thin sliver along their upper edges.
    place(0, 1.3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, W, H);
    rgb(cr, 255, 255, 235, 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

void paintSubtitle(cairo_t* cr) {
    const char* text = "群雄逐鹿 · 烽火燎原";
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_from_string("WenQuanYi Micro Hei");
    pango_font_description_set_absolute_size(fd, 21 * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, text, -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    double cx = PlaqueCX, cy = 298;
    // ribbon
    double hw = ink.width / 2.0 + 46;
    // The half width comes from the text's ink plus 46 pixels, so the ribbon follows a change of
    // text. Its ends are notched 12 pixels inward.
    cairo_move_to(cr, cx - hw, cy - 14);
    cairo_line_to(cr, cx + hw, cy - 14);
    cairo_line_to(cr, cx + hw - 12, cy);
    cairo_line_to(cr, cx + hw, cy + 14);
    cairo_line_to(cr, cx - hw, cy + 14);
    cairo_line_to(cr, cx - hw + 12, cy);
    cairo_close_path(cr);
    cairo_pattern_t* rib = cairo_pattern_create_linear(0, cy - 14, 0, cy + 14);
    stop(rib, 0, 40, 6, 8, 0.92);
    stop(rib, 1, 18, 2, 3, 0.92);
    cairo_set_source(cr, rib);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rib);
    cairo_set_line_width(cr, 1.2);
    rgb(cr, 226, 170, 70, 0.9);
    cairo_stroke(cr);
    double x = cx - ink.x - ink.width / 2.0, y = cy - ink.y - ink.height / 2.0;
    // Shadow first, 1.5 pixels lower, then the gold text over it.
    cairo_move_to(cr, x, y + 1.5);
    rgb(cr, 0, 0, 0, 0.8);
    pango_cairo_show_layout(cr, layout);
    cairo_move_to(cr, x, y);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 11, 0, cy + 11);
    stop(g, 0, 255, 240, 190);
    stop(g, 0.5, 236, 186, 84);
    stop(g, 1, 180, 110, 36);
    cairo_set_source(cr, g);
    pango_cairo_show_layout(cr, layout);
    cairo_pattern_destroy(g);
    g_object_unref(layout);
}

void paintPanel(cairo_t* cr) {
    // the recess: a dark well a little larger than the page view
    double m = 12;
    cairo_rectangle(cr, PX - m, PY - m, PW + 2 * m, PH + 2 * m);
    rgb(cr, 12, 2, 2, 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, PX, PY, PW, PH);
    cairo_pattern_t* well = cairo_pattern_create_linear(0, PY, 0, PY + PH);
    stop(well, 0, 30, 7, 8);
    stop(well, 1, 16, 4, 4);
    fillWith(cr, well);
    // faint lattice carved into the well
    cairo_save(cr);
    cairo_rectangle(cr, PX, PY, PW, PH);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    // Starting at -PH lets the 45-degree lines reach the left side of the well too; the clip trims
    // what sticks out.
    for (double d = -PH; d < PW; d += 22) {
        cairo_move_to(cr, PX + d, PY);
        cairo_line_to(cr, PX + d + PH, PY + PH);
        cairo_move_to(cr, PX + d + PH, PY);
        cairo_line_to(cr, PX + d, PY + PH);
    }
    rgb(cr, 90, 24, 20, 0.16);
    cairo_stroke(cr);
    // inner shadow from the upper edge
    for (int i = 0; i < 16; ++i) {
        // These rings darken all four edges, fading inwards from alpha 0.06.
        cairo_rectangle(cr, PX + i, PY + i, PW - 2 * i, PH - 2 * i);
        rgb(cr, 0, 0, 0, 0.06 * (1 - i / 16.0));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // gold frame round the well
    cairo_rectangle(cr, PX - 4.5, PY - 4.5, PW + 9, PH + 9);
    // At an offset of 4.5 and with strokes of up to 6 pixels, the moulding covers 1.5 to 7.5
    // pixels outside the view and does not intrude on it.
    moulding(cr, 4, PX, PY, PX + PW, PY + PH);
    cairo_rectangle(cr, PX - 9.5, PY - 9.5, PW + 19, PH + 19);
    cairo_set_line_width(cr, 1);
    rgb(cr, 214, 160, 70, 0.75);
    cairo_stroke(cr);
    for (auto [x, y] : {std::pair{PX - 7.0, PY - 7.0}, {PX + PW + 7.0, PY - 7.0}, {PX - 7.0, PY + PH + 7.0},
                        {PX + PW + 7.0, PY + PH + 7.0}}) {
        cairo_move_to(cr, x, y - 10);
        cairo_line_to(cr, x + 10, y);
        cairo_line_to(cr, x, y + 10);
        cairo_line_to(cr, x - 10, y);
        cairo_close_path(cr);
        cairo_set_source(cr, goldLinear(x - 10, y - 10, x + 10, y + 10));
        cairo_pattern_destroy(cairo_get_source(cr));
        cairo_fill(cr);
        cairo_arc(cr, x, y, 3.5, 0, 2 * M_PI);
        rgb(cr, 170, 16, 22);
        cairo_fill(cr);
    }
}

void paintButtonSeat(cairo_t* cr) {
    // a gilded seat under the two caption orbs (1108,254 31x29 and 1143,256 44x41)
    double x0 = 1100, x1 = 1194, y0 = 250, y1 = 302;
    // A rounded rectangle whose straight sides come from cairo joining successive arcs. It leaves
    // 4 to 8 pixels around the two orbs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x0 + 14, y0 + 14, 14, M_PI, 1.5 * M_PI);
    cairo_arc(cr, x1 - 14, y0 + 14, 14, 1.5 * M_PI, 2 * M_PI);
    cairo_arc(cr, x1 - 14, y1 - 14, 14, 0, 0.5 * M_PI);
    cairo_arc(cr, x0 + 14, y1 - 14, 14, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    stop(p, 0, 26, 4, 5);
    stop(p, 1, 58, 10, 12);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    moulding(cr, 3, x0, y0, x1, y1);
}

void paintGrain(cairo_surface_t* s) {
    // A little grain keeps the large lacquer areas from looking flat.
    cairo_surface_flush(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    int st = cairo_image_surface_get_stride(s);
    Rng rng(97);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = d + size_t(y) * st + x * 4;
            // One value from -3 to 3 serves all three colour bytes, so brightness varies and hue
            // barely does. The upper limit is the alpha byte, p[3] on little-endian machines, as
            // premultiplied colour must not exceed it.
            int n = int(rng.next() % 7) - 3;
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::clamp(p[c] + n, 0, int(p[3])));
        }
    cairo_surface_mark_dirty(s);
}

}  // namespace

// A run is a horizontal stretch of set pixels. It is counted at its first pixel, and rows are
// separate, so the row 0110111 adds 2.
int countRuns(const Bits& m) {
    int runs = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.get(x, y) && (x == 0 || !m.get(x - 1, y))) ++runs;
    return runs;
}

// Paints from back to front, then cuts the picture to the mask. The order matters: the scene comes
// before the panel and frame that overlie it, the plaque covers part of the frame, and grain is
// added when painting is done.
Launcher drawLauncher() {
    Shape shape = buildShape();

    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    paintSky(cr);
    paintRays(cr);
    paintClouds(cr);
    paintMoon(cr);
    paintMountains(cr);
    paintLake(cr);
    paintForeground(cr);
    // vignette over the scene
    cairo_pattern_t* v = cairo_pattern_create_radial(560, 520, 200, 560, 520, 760);
    // Clear within 200 pixels of the centre and darkening to 0.55 at 760. The rectangle starts at
    // FT, so the parts rising above the frame keep their brightness; the panel and frame are
    // painted later and are not dimmed.
    stop(v, 0, 0, 0, 0, 0);
    stop(v, 1, 10, 0, 0, 0.55);
    cairo_rectangle(cr, 0, FT, W, H - FT);
    fillWith(cr, v);
    paintPanel(cr);
    paintFrame(cr, shape.holes);
    paintOrnaments(cr);
    paintPlaque(cr);
    paintSubtitle(cr);
    paintButtonSeat(cr);
    paintGrain(s);
    cairo_destroy(cr);

    Launcher out;
    out.rendered = fromSurface(s);
    cairo_surface_destroy(s);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            auto p = out.rendered.at(x, y);
            // This also blackens the piercings, whose mask bits are clear.
            if (!shape.mask.get(x, y)) { p[0] = p[1] = p[2] = 0; }
            p[3] = 255;
        }
    out.mask = shape.mask;
    // Runs after the blackening, so quantise receives pure black outside the mask.
    out.background = quantise(out.rendered, out.mask);
    return out;
}

}  // namespace art
