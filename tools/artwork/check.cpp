// Reads the resource files back and checks them against what the launcher and
// the game window rely on. Deliberately does not reuse the drawing code's
// figures: every expected value is restated here.
#include "artwork.hpp"
#include "../../src/shared/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace art {
namespace {

// Counts the outcomes of one run. Passes are silent and failures print at once, so the output
// lists only what went wrong, ahead of the caller's total.
struct Tally {
    int passed = 0, failed = 0;
    void expect(bool ok, const std::string& what) {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            std::printf("FAIL %s\n", what.c_str());
        }
    }
    // A check that throws (an unreadable file) counts as one failure.
    void guard(const std::string& what, const std::function<void()>& body) {
        try {
            // An exception skips the rest of this body, so its remaining checks are not counted at
            // all; results already counted stand, and the caller goes on to the next group.
            body();
        } catch (const std::exception& e) {
            expect(false, what + ": " + e.what());
        }
    }
};

// The tolerance applies to each channel and includes its limit; 0 demands the exact colour.
// Channels widen to int before subtracting, so a darker value does not wrap round.
bool near(Rgb c, int r, int g, int b, int tol) {
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

std::string str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Rows 0 and 1 are fixed; rows 2 to 26 run linearly from (99,15,26) to (52,4,3). Row 14 has t =
// 0.5, giving 75.5, 9.5 and 14.5, which lround takes away from zero to (76,10,15). Icon 179's
// corners are held to the same figures.
Rgb expectedStrip(int y) {
    if (y == 0) return {51, 3, 0};
    if (y == 1) return {138, 23, 37};
    double t = (y - 2) / 24.0;
    return {uint8_t(std::lround(99 + (52 - 99) * t)), uint8_t(std::lround(15 + (4 - 15) * t)),
            uint8_t(std::lround(26 + (3 - 26) * t))};
}

bool hasColour(const Image& img, const std::function<bool(Rgb)>& pred) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (pred(img.rgb(x, y))) return true;
    return false;
}

}  // namespace

// Each group reads its files inside its own guard, so one unreadable file does not stop the
// others. The result suits a process exit code: 1 if any check failed, else 0.
int checkAll(const std::string& dir) {
    Tally t;
    auto file = [&](int id, const char* ext) { return dir + "/" + std::to_string(id) + ext; };

    t.guard("129/184", [&] {
        BmpInfo bg = readBmp(file(129, ".bmp"));
        BmpInfo mk = readBmp(file(184, ".bmp"));
        t.expect(bg.w == 1223 && bg.h == 869 && bg.bitCount == 8, "129 is 1223 x 869 at 8 bpp");
        t.expect(bg.paletteSize == 256, "129 has a 256-colour palette");
        t.expect(mk.w == 1223 && mk.h == 869 && mk.bitCount == 1, "184 is 1223 x 869 at 1 bpp");
        t.expect(mk.paletteSize == 2 && mk.palette[0] == Rgb{0, 0, 0} && mk.palette[1] == Rgb{255, 255, 255},
                 "184 palette is black, white");
        // The loops below read both pictures at the mask's coordinates, so differing sizes would
        // index outside the background.
        if (bg.w != mk.w || bg.h != mk.h) return;
        // Count the way the window region is built: a pixel belongs to the
        // window unless red, green and blue are all 16 or less.
        auto inside = [&](int x, int y) {
            Rgb c = mk.img.rgb(x, y);
            return c.r > 16 || c.g > 16 || c.b > 16;
        };
        int runs = 0, topRow = 0, litOutside = 0, blackInside = 0, white = 0, firstRow = -1;
        for (int y = 0; y < mk.h; ++y)
            for (int x = 0; x < mk.w; ++x) {
                bool in = inside(x, y);
                // A run is an unbroken horizontal stretch of window pixels, counted at its left
                // end. The row 0 1 1 0 1 has two, and a run never carries over from one row to the
                // next.
                if (in && (x == 0 || !inside(x - 1, y))) ++runs;
                if (in && y == 0) ++topRow;
                if (in && firstRow < 0) firstRow = y;
                white += in;
                // Stricter than `inside`: only (0,0,0) counts as black here. A background pixel of
                // (10,0,0) outside the mask would still be reported as lit.
                bool black = bg.img.rgb(x, y) == Rgb{0, 0, 0};
                if (in && black) ++blackInside;
                if (!in && !black) ++litOutside;
            }
        std::printf("184: %d runs, %d window pixels of %d\n", runs, white, mk.w * mk.h);
        // Restates kRuns from artwork.hpp; a deliberate change to the mask's shape has to alter
        // both.
        t.expect(runs == 2838, "184 has exactly 2838 runs (has " + std::to_string(runs) + ")");
        t.expect(topRow == 0, "184 top row is empty");
        // The window's bounding box starts on the second row.
        t.expect(firstRow == 1, "184 first window row is 1 (is " + std::to_string(firstRow) + ")");
        t.expect(blackInside == 0, "129 is never pure black inside the mask (" + std::to_string(blackInside) + ")");
        t.expect(litOutside == 0, "129 is pure black outside the mask (" + std::to_string(litOutside) + ")");
        struct Box { const char* what; layout::Box box; };
        // The layout's boxes are taken directly as pixel positions in the mask, with no scaling,
        // and must lie within it, since the pixel lookup does not check its range.
        for (Box b : {Box{"login view", layout::kLoginView}, Box{"minimise button", layout::kLauncherMinimize},
                      Box{"close button", layout::kLauncherClose}}) {
            bool all = true;
            for (int y = b.box.y; y < b.box.y + b.box.cy; ++y)
                for (int x = b.box.x; x < b.box.x + b.box.cx; ++x) all = all && inside(x, y);
            t.expect(all, std::string("the ") + b.what + " lies wholly on the window");
        }
        // The frame's upper edge runs under the buttons: the rows just above
        // them are cut away somewhere to the left, i.e. the buttons are on the
        // top edge and not deep inside the window.
        bool edgeNear = false;
        // Walks down column 1120 from row 200 to 253 and stops at the first pixel outside the
        // window; one is enough.
        for (int y = 200; y < 254 && !edgeNear; ++y) edgeNear = !inside(1120, y);
        t.expect(edgeNear, "the caption buttons sit at the top edge of the frame");
    });

    t.guard("164", [&] {
        BmpInfo s = readBmp(file(164, ".bmp"));
        t.expect(s.w == 5 && s.h == 27 && s.bitCount == 24, "164 is 5 x 27 at 24 bpp");
        bool exact = true;
        // A wrong size does not end this group, so the loops follow the file's own dimensions and
        // stay within its pixels.
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                if (!(s.img.rgb(x, y) == expectedStrip(y))) {
                    // Every wrong pixel is printed, but together they count as one failure.
                    exact = false;
                    std::printf("  164 (%d,%d) is %s, wants %s\n", x, y, str(s.img.rgb(x, y)).c_str(),
                                str(expectedStrip(y)).c_str());
                }
        t.expect(exact, "164 rows are exact");
    });

    struct IconWant { int id, w, h, bpp; };
    std::vector<IconWant> icons = {{138, 44, 41, 32}, {139, 31, 29, 32}, {179, 178, 27, 24}};
    for (int id : {165, 166, 175, 176, 180, 181, 182, 183, 185, 186}) icons.push_back({id, 28, 22, 24});
    for (int id : {167, 168, 169, 170, 171, 172, 173, 174, 177, 178}) icons.push_back({id, 38, 18, 24});
    // Written out because no single rule gives it: among the 28-pixel icons the lower number of a
    // pair is hot (165 of 165/166), among the 38-pixel ones the higher (168 of 167/168).
    const std::vector<int> hot = {165, 175, 180, 182, 185, 168, 170, 172, 174, 178};

    // 128: the sizes Windows asks for, smallest first, each a solid badge on
    // a clear ground; the 256-pixel one a PNG. Small ones must stand out on
    // a dark taskbar: a gold rim, bright enough, all round.
    t.guard("128", [&] {
        std::vector<IcoInfo> app = readIcoImages(file(128, ".ico"));
        const std::vector<int> sizes = {16, 20, 24, 32, 40, 48, 64, 256};
        std::vector<int> seen;
        for (const IcoInfo& i : app) seen.push_back(i.w);
        // Comparing whole vectors catches a missing, extra or misplaced size in one check.
        t.expect(seen == sizes, "128.ico holds 16, 20, 24, 32, 40, 48, 64 and 256 pixels, in that order");
        for (const IcoInfo& i : app) {
            std::string name = "128.ico at " + std::to_string(i.w);
            t.expect(i.w == i.h && i.bitCount == 32 && i.png == (i.w == 256), name + " is square, 32 bpp, PNG only at 256");
            bool agrees = true;
            int clear = 0, solid = 0;
            for (size_t k = 0; k < i.andMask.size(); ++k) {
                uint8_t a = i.img.px[k * 4 + 3];
                // Checks both directions: a fully clear pixel must be masked, and one with even
                // alpha 1 must not be. Partly transparent edge pixels count as neither clear nor
                // solid.
                agrees = agrees && (i.andMask[k] == 1) == (a == 0);
                clear += a == 0;
                solid += a == 255;
            }
            t.expect(agrees, name + ": AND mask set exactly where alpha is 0");
            // At 16 pixels this asks for more than 128 solid pixels of 256; a disc touching all
            // four sides would cover about 201, which leaves room for soft edges.
            t.expect(i.img.at(0, 0)[3] == 0 && clear > 0 && solid > i.w * i.h / 2, name + ": a solid badge on a clear ground");
            // The rim and brightness checks are for the small sizes only; 48, 64 and 256 stop
            // here.
            if (i.w > 40) continue;
            // The rim: round the badge, at three quarters of the way out,
            // every sample is bright gold (red well above blue, bright).
            int rim = 0, samples = 0;
            for (int k = 0; k < 32; ++k) {
                // The subtracted width is a twelfth of the icon but at least 1.5 pixels, and half
                // of it puts the sample mid-rim. At 16 pixels the radius is 8 - 0.75 - 0.25 = 7;
                // at 24 it is 12 - 1 - 0.25 = 10.75.
                double a = k * 2 * M_PI / 32, r = i.w / 2.0 - std::max(1.5, i.w / 12.0) / 2 - 0.25;
                int x = int(i.w / 2.0 + r * std::cos(a)), y = int(i.h / 2.0 + r * std::sin(a));
                Rgb c = i.img.rgb(std::clamp(x, 0, i.w - 1), std::clamp(y, 0, i.h - 1));
                ++samples;
                // The blue limit moves with red: at red 200, blue must be below 120.
                rim += c.r > 170 && c.g > 100 && c.b < c.r / 2 + 20;
            }
            // 24 of the 32 samples are enough.
            t.expect(rim >= samples * 3 / 4, name + ": a bright gold rim all round (" + std::to_string(rim) + " of " +
                                               std::to_string(samples) + " samples)");
            long lum = 0, opaque = 0;
            for (int y = 0; y < i.h; ++y)
                for (int x = 0; x < i.w; ++x) {
                    const uint8_t* p = i.img.at(x, y);
                    // Mostly transparent pixels are left out, since their stored colour hardly
                    // shows and would distort the mean.
                    if (p[3] < 128) continue;
                    // The weights add up to 1000, so the result stays within 0 to 255;
                    // (200,150,60) gives 154.
                    lum += (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
                    ++opaque;
                }
            // An icon with no opaque pixels fails here instead of dividing by zero. The message
            // needs its own test because it is built whether or not the check passes.
            t.expect(opaque && lum / opaque > 80, name + ": bright enough for a dark taskbar (mean " +
                                                      std::to_string(opaque ? lum / opaque : 0) + ")");
        }
    });

    for (auto want : icons)
        t.guard(std::to_string(want.id), [&] {
            std::string name = std::to_string(want.id) + ".ico";
            IcoInfo ico = readIco(file(want.id, ".ico"));
            t.expect(ico.w == want.w && ico.h == want.h && ico.bitCount == want.bpp,
                     name + " is " + std::to_string(want.w) + " x " + std::to_string(want.h) + " at " +
                         std::to_string(want.bpp) + " bpp");
            // Leaves only this icon's lambda; the loop goes on. The checks below assume the
            // expected shape.
            if (ico.w != want.w || ico.h != want.h) return;
            if (want.bpp == 24) {
                bool zero = true;
                // A set mask bit would punch a hole in the icon, and 24-bit icons have no alpha to
                // show it otherwise.
                for (auto b : ico.andMask) zero = zero && b == 0;
                t.expect(zero, name + " AND mask is all zero");
            } else {
                bool agrees = true;
                int clear = 0, solid = 0;
                for (size_t i = 0; i < ico.andMask.size(); ++i) {
                    uint8_t a = ico.img.px[i * 4 + 3];
                    agrees = agrees && (ico.andMask[i] == 1) == (a == 0);
                    clear += a == 0;
                    solid += a == 255;
                }
                t.expect(agrees, name + " AND mask is set exactly where alpha is 0");
                t.expect(clear > 0 && solid > ico.w * ico.h / 4, name + " has a transparent surround and a solid body");
            }
            const Image& im = ico.img;
            bool isHot = std::find(hot.begin(), hot.end(), want.id) != hot.end();
            // The gradient is judged at the two ends of the left column, clear of the glyph or
            // lettering.
            Rgb tl = im.rgb(0, 0), bl = im.rgb(0, im.h - 1);
            if (want.id >= 165 && want.w == 28) {
                Rgb top = isHot ? Rgb{109, 18, 18} : Rgb{136, 23, 23};
                Rgb bottom = isHot ? Rgb{58, 6, 9} : Rgb{73, 7, 11};
                t.expect(near(tl, top.r, top.g, top.b, 8) && near(bl, bottom.r, bottom.g, bottom.b, 4),
                         name + " background gradient " + str(tl) + " to " + str(bl));
                t.expect(hasColour(im, [&](Rgb c) { return isHot ? near(c, 203, 203, 204, 2) : near(c, 255, 255, 255, 0); }),
                         name + (isHot ? " has a light grey glyph" : " has a white glyph"));
                // Rules out any pixel with all channels at 235 or more, so a hot face cannot pass
                // while still carrying the normal face's white glyph; its own grey of about 203 is
                // well below.
                if (isHot) t.expect(!hasColour(im, [](Rgb c) { return near(c, 255, 255, 255, 20); }),
                                    name + " (hot) has no white");
            }
            if (want.w == 38) {
                Rgb top = isHot ? Rgb{166, 26, 28} : Rgb{136, 22, 23};
                Rgb bottom = isHot ? Rgb{90, 9, 14} : Rgb{74, 8, 11};
                t.expect(near(tl, top.r, top.g, top.b, 8) && near(bl, bottom.r, bottom.g, bottom.b, 4),
                         name + " background gradient " + str(tl) + " to " + str(bl));
                t.expect(hasColour(im, [&](Rgb c) {
                             return isHot ? near(c, 223, 204, 101, 6) : (c.r > 230 && c.g > 225 && c.b > 215);
                         }),
                         name + (isHot ? " has gold text" : " has whitish text"));
            }
            if (want.id == 179) {
                // The banner is 27 rows high like strip 164, so matching the first and last rows
                // at both sides lets the two meet without a visible step.
                t.expect(im.rgb(0, 0) == expectedStrip(0) && im.rgb(im.w - 1, 0) == expectedStrip(0),
                         "179 top corners equal strip row 0");
                t.expect(im.rgb(0, im.h - 1) == expectedStrip(26) && im.rgb(im.w - 1, im.h - 1) == expectedStrip(26),
                         "179 bottom corners equal strip row 26");
                t.expect(hasColour(im, [](Rgb c) { return c == Rgb{255, 255, 255}; }), "179 has white lettering");
                t.expect(hasColour(im, [](Rgb c) { return c.r > 200 && c.g > 140 && c.b < 120; }), "179 has a gold emblem");
            }
        });

    t.guard("151", [&] {
        Cursor c = readCur(file(151, ".cur"));
        t.expect(c.w == 32 && c.h == 32, "151 is 32 x 32");
        t.expect(c.hotX == 6 && c.hotY == 0, "151 hot spot is (6, 0)");
        // The size is tested first, so the lookup at row 0, column 6 happens only on a full mask.
        t.expect(c.andMask.size() == 1024 && c.andMask[0 * 32 + 6] == 0, "151 hot spot lies on the drawn hand");
        int drawn = 0, white = 0;
        for (int i = 0; i < 1024; ++i) {
            drawn += c.andMask[i] == 0;
            // AND 0 with XOR 1 paints white, AND 0 with XOR 0 black; AND 1 leaves the screen
            // showing. The drawn pixels thus include the outline, the white ones only the filling.
            white += c.andMask[i] == 0 && c.xorMask[i] == 1;
        }
        t.expect(drawn > 150 && white > 80, "151 has a black-outlined white hand");
    });

    std::printf("artwork check: %d passed, %d failed\n", t.passed, t.failed);
    return t.failed ? 1 : 0;
}

}  // namespace art

namespace art {

void writeDesktopIcons(const std::string& dir) {
    for (int size : kDesktopIconSizes)
        writePng(dir + "/velnariquorleth-" + std::to_string(size) + ".png", drawAppIcon(size));
}

// The desktop icons are the application icon from the same drawing: each
// size icon 128 also holds is that image (compared premultiplied, as PNG
// keeps it).
int checkDesktopIcons(const std::string& dir, const std::string& resDir) {
    Tally t;
    std::vector<IcoInfo> app;
    // If the file cannot be read, `app` stays empty: that is one failure, and the comparisons
    // below find nothing to run on.
    t.guard("128", [&] { app = readIcoImages(resDir + "/128.ico"); });
    auto premultiplied = [](const Image& im, int x, int y, int channel) {
        const uint8_t* p = im.at(x, y);
        // Adding 127 rounds the division to about the nearest: channel 200 at alpha 128 gives
        // 25727 / 255 = 100. At alpha 0 every colour becomes 0, so differences nobody can see are
        // not counted.
        return channel == 3 ? p[3] : (p[channel] * p[3] + 127) / 255;
    };
    for (int size : kDesktopIconSizes) {
        std::string name = "velnariquorleth-" + std::to_string(size) + ".png";
        t.guard(name, [&] {
            Image im = readPng(dir + "/" + name);
            t.expect(im.w == size && im.h == size, name + " is " + std::to_string(size) + " pixels square");
            if (im.w != size || im.h != size) return;
            int clear = 0, solid = 0;
            for (int i = 0; i < size * size; ++i) {
                clear += im.px[size_t(i) * 4 + 3] == 0;
                solid += im.px[size_t(i) * 4 + 3] == 255;
            }
            t.expect(im.at(0, 0)[3] == 0 && im.at(size - 1, size - 1)[3] == 0, name + " has transparent corners");
            t.expect(solid > size * size / 2 && clear > 0, name + " has a solid badge on a clear ground");
            for (const IcoInfo& same : app) {
                // Sizes 22 and 128 have no counterpart in icon 128, so they get only the checks
                // above.
                if (same.w != size) continue;
                int differing = 0;
                // Counts channels, not pixels, so one wrong pixel can add up to four. A difference
                // of 1 is allowed for the rounding of premultiplied colours.
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        for (int c = 0; c < 4; ++c)
                            differing += std::abs(premultiplied(im, x, y, c) - premultiplied(same.img, x, y, c)) > 1;
                t.expect(differing == 0, name + " is icon 128 at that size (" + std::to_string(differing) + " samples differ)");
            }
        });
    }
    std::printf("desktop icons: %d checks passed, %d failed\n", t.passed, t.failed);
    return t.failed == 0 ? 0 : 1;
}

}  // namespace art
