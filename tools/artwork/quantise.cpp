// Reduces the rendered launcher picture to 256 colours: index 0 stays pure
// black for the cut-away parts, the other 255 come from a median cut of the
// visible pixels, and Floyd-Steinberg diffusion hides the banding that the
// long red gradients would otherwise show.
#include "artwork.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {
namespace {

// One cell of the colour grid: n counts its pixels, while r, g and b are sums over them, so a mean
// needs a division by n.
struct Bin {
    int key = 0;
    double n = 0, r = 0, g = 0, b = 0;
};

// A group of cells that will become one palette entry. The numbers in bins are positions in the
// compacted bin list, not grid keys.
struct Box {
    std::vector<int> bins;
    double sse = 0;
    int axis = 0;
};

// Finds how much a box would gain from a split and along which channel. Each bin counts as n
// pixels at its mean colour, and the spread is the sum of squares less the squared sum over n. Two
// single pixels with red 100 and 110 give 22100 - 210 * 210 / 2 = 50, or 150 once weighted.
void measure(Box& box, const std::vector<Bin>& bins) {
    double n = 0, s[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    for (int i : box.bins) {
        const Bin& b = bins[i];
        double m[3] = {b.r / b.n, b.g / b.n, b.b / b.n};
        n += b.n;
        for (int c = 0; c < 3; ++c) { s[c] += b.n * m[c]; q[c] += b.n * m[c] * m[c]; }
    }
    double var[3];
    for (int c = 0; c < 3; ++c) var[c] = q[c] - s[c] * s[c] / n;
    // Eye weights: errors in green show most, blue least.
    double wv[3] = {var[0] * 3, var[1] * 4, var[2] * 2};
    box.sse = wv[0] + wv[1] + wv[2];
    box.axis = int(std::max_element(wv, wv + 3) - wv);
    // A single bin cannot be split, so rounding residue must not let it be picked.
    if (box.bins.size() < 2) box.sse = 0;
}

double channel(const Bin& b, int axis) { return axis == 0 ? b.r / b.n : axis == 1 ? b.g / b.n : b.b / b.n; }

}  // namespace

// Gathers the kept pixels into a coarse colour grid, splits the grid into at most 255 boxes,
// averages each into a palette entry and then maps the pixels with diffusion.
Indexed quantise(const Image& img, const Bits& keep) {
    constexpr int kBits = 6;
    constexpr int kSide = 1 << kBits;
    std::vector<Bin> grid(size_t(kSide) * kSide * kSide);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Cut-away pixels are not counted, so they use up none of the palette.
            if (!keep.get(x, y)) continue;
            auto p = img.at(x, y);
            // Six bits per channel, red highest: 200, 100, 50 becomes 50, 25, 12 and the key 50 *
            // 4096 + 25 * 64 + 12 = 206412.
            int key = ((p[0] >> (8 - kBits)) << (2 * kBits)) | ((p[1] >> (8 - kBits)) << kBits) | (p[2] >> (8 - kBits));
            Bin& b = grid[key];
            b.key = key;
            b.n += 1;
            b.r += p[0];
            b.g += p[1];
            b.b += p[2];
        }
    std::vector<Bin> bins;
    // Empty cells have to go, since the later steps divide by n.
    for (auto& b : grid)
        if (b.n > 0) bins.push_back(b);

    std::vector<Box> boxes(1);
    for (size_t i = 0; i < bins.size(); ++i) boxes[0].bins.push_back(int(i));
    measure(boxes[0], bins);
    while (boxes.size() < 255) {
        auto it = std::max_element(boxes.begin(), boxes.end(), [](auto& a, auto& b) { return a.sse < b.sse; });
        // No box has any spread left, so the picture needs fewer than 255 colours.
        if (it->sse <= 0) break;
        Box& box = *it;
        int axis = box.axis;
        std::sort(box.bins.begin(), box.bins.end(),
                  [&](int a, int b) { return channel(bins[a], axis) < channel(bins[b], axis); });
        double total = 0;
        for (int i : box.bins) total += bins[i].n;
        double acc = 0;
        size_t cut = 1;
        // Cuts where half of the pixels are reached, and stops one bin early so that neither side
        // is empty. Counts of 1, 1, 6, 2 pass the half of 5 at the third bin, which leaves one bin
        // for the other box.
        for (size_t k = 0; k + 1 < box.bins.size(); ++k) {
            acc += bins[box.bins[k]].n;
            cut = k + 1;
            if (acc >= total / 2) break;
        }
        Box other;
        other.bins.assign(box.bins.begin() + long(cut), box.bins.end());
        box.bins.resize(cut);
        measure(box, bins);
        measure(other, bins);
        // Must stay last in the loop: growing the vector can move its elements and leave box and
        // it dangling.
        boxes.push_back(std::move(other));
    }

    Indexed out;
    out.w = img.w;
    out.h = img.h;
    out.palette.assign(256, Rgb{0, 0, 0});
    for (size_t i = 0; i < boxes.size(); ++i) {
        double n = 0, r = 0, g = 0, b = 0;
        for (int k : boxes[i].bins) { n += bins[k].n; r += bins[k].r; g += bins[k].g; b += bins[k].b; }
        Rgb c{uint8_t(std::lround(r / n)), uint8_t(std::lround(g / n)), uint8_t(std::lround(b / n))};
        // Pure black belongs to the cut-away parts alone.
        if (c == Rgb{0, 0, 0}) c = Rgb{3, 1, 1};
        out.palette[i + 1] = c;
    }
    int used = int(boxes.size()) + 1;
    // Spare entries repeat a real colour; the search below stops at used and does not choose them.
    for (int i = used; i < 256; ++i) out.palette[i] = out.palette[1];

    // One answer is kept per 6-bit cell and is worked out for the cell's centre, so the result
    // does not depend on which pixel asks first. Red 201 is looked up as 202.
    std::vector<int> cache(size_t(kSide) * kSide * kSide, -1);
    auto nearest = [&](double r, double g, double b) {
        // Diffused error can push a wanted colour outside 0 to 255, which would give a key outside
        // the cache.
        int ri = std::clamp(int(r), 0, 255), gi = std::clamp(int(g), 0, 255), bi = std::clamp(int(b), 0, 255);
        int key = ((ri >> 2) << 12) | ((gi >> 2) << 6) | (bi >> 2);
        if (cache[key] >= 0) return cache[key];
        double cr = (ri & ~3) + 2, cg = (gi & ~3) + 2, cb = (bi & ~3) + 2;
        int best = 1;
        double bestD = 1e18;
        // Starts at 1 so that a visible pixel never takes the index of the cut-away parts.
        for (int i = 1; i < used; ++i) {
            auto c = out.palette[i];
            double d = 3 * (c.r - cr) * (c.r - cr) + 4 * (c.g - cg) * (c.g - cg) + 2 * (c.b - cb) * (c.b - cb);
            if (d < bestD) { bestD = d; best = i; }
        }
        return cache[key] = best;
    };

    out.idx.assign(size_t(img.w) * img.h, 0);
    // Two rows of error are enough, used in turn by the parity of y. The spare slot at each end
    // takes the error pushed past the edges, so x may run from -1 to w.
    std::vector<std::array<double, 3>> err(size_t(img.w + 2) * 2, {0, 0, 0});
    auto E = [&](int row, int x) -> std::array<double, 3>& { return err[size_t(row & 1) * (img.w + 2) + x + 1]; };
    for (int y = 0; y < img.h; ++y) {
        // The row below reuses the buffer of the row above and must be cleared before this row
        // adds to it.
        for (int x = -1; x <= img.w; ++x) E(y + 1, x) = {0, 0, 0};
        // Rows run in alternate directions so that the diffusion leaves no slanted pattern.
        bool ltr = (y % 2) == 0;
        for (int k = 0; k < img.w; ++k) {
            int x = ltr ? k : img.w - 1 - k;
            int dir = ltr ? 1 : -1;
            // Keeps index 0 and drops any error that was passed to this pixel.
            if (!keep.get(x, y)) continue;
            auto p = img.at(x, y);
            auto& e = E(y, x);
            double want[3] = {p[0] + e[0], p[1] + e[1], p[2] + e[2]};
            int i = nearest(want[0], want[1], want[2]);
            out.idx[size_t(y) * img.w + x] = uint8_t(i);
            Rgb c = out.palette[i];
            double got[3] = {double(c.r), double(c.g), double(c.b)};
            for (int ch = 0; ch < 3; ++ch) {
                // Damped so that error never leaks far into flat dark areas.
                double d = std::clamp(want[ch] - got[ch], -24.0, 24.0) * 0.85;
                // The shares are 7, 3, 5 and 1 sixteenths. A miss of 32 is cut to 24 and damped to
                // 20.4, of which 8.925 goes to the next pixel in the direction of travel.
                E(y, x + dir)[ch] += d * 7 / 16;
                E(y + 1, x - dir)[ch] += d * 3 / 16;
                E(y + 1, x)[ch] += d * 5 / 16;
                E(y + 1, x + dir)[ch] += d * 1 / 16;
            }
        }
    }
    return out;
}

}  // namespace art
