// Shared pieces of the artwork generator: a plain pixel buffer, the file
// writers/readers and the drawing entry points.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Straight (not premultiplied) RGBA, top row first.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // r, g, b, a per pixel

    Image() = default;
    Image(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0) {}
    uint8_t* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
    Rgb rgb(int x, int y) const { auto p = at(x, y); return {p[0], p[1], p[2]}; }
};

// 8-bit paletted picture.
struct Indexed {
    int w = 0, h = 0;
    std::vector<Rgb> palette;
    std::vector<uint8_t> idx;  // top row first
};

// 1-bit picture: true = white.
struct Bits {
    int w = 0, h = 0;
    std::vector<uint8_t> on;  // top row first, 0 or 1
    bool get(int x, int y) const { return on[size_t(y) * w + x] != 0; }
    void set(int x, int y, bool v) { on[size_t(y) * w + x] = v ? 1 : 0; }
};

struct Cursor {
    int w = 32, h = 32, hotX = 0, hotY = 0;
    std::vector<uint8_t> andMask, xorMask;  // one byte per pixel, top row first
};

[[noreturn]] inline void fail(const std::string& why) { throw std::runtime_error(why); }

// cairo <-> Image
Image fromSurface(cairo_surface_t* s);
cairo_surface_t* toSurface(const Image& img);

// Writers (files.cpp)
void writeBmp24(const std::string& path, const Image& img);
void writeBmp8(const std::string& path, const Indexed& img);
void writeBmp1(const std::string& path, const Bits& bits);
void writeIco(const std::string& path, const Image& img, int bitCount);  // 24 or 32
// One icon of several sizes, smallest first; from 256 pixels the image is a PNG.
void writeIcoImages(const std::string& path, const std::vector<Image>& images, int bitCount);
void writeCur(const std::string& path, const Cursor& cur);
void writePng(const std::string& path, const Image& img);

// Readers, strict about the layouts the writers produce (files.cpp)
struct BmpInfo {
    int w = 0, h = 0, bitCount = 0, paletteSize = 0;
    std::vector<Rgb> palette;
    Image img;        // decoded colours, alpha 255
    Bits bits;        // for 1 bpp only: the raw palette indices
};
BmpInfo readBmp(const std::string& path);

struct IcoInfo {
    int w = 0, h = 0, bitCount = 0;
    bool png = false;
    Image img;                  // alpha from the data (32 bpp) or from the AND mask
    std::vector<uint8_t> andMask;
};
IcoInfo readIco(const std::string& path);  // a file of exactly one image
std::vector<IcoInfo> readIcoImages(const std::string& path);
Cursor readCur(const std::string& path);
Image readPng(const std::string& path);

// Drawing (launcher_art.cpp, small_art.cpp)
struct Launcher {
    Indexed background;  // 129
    Bits mask;           // 184
    Image rendered;      // full colour, before quantising
};
Launcher drawLauncher();
int countRuns(const Bits& mask);

Image drawAppIcon(int size);         // 128 at each of its sizes, and the desktop icons
Image drawOrb(int w, int h, bool cross);  // 138 / 139
Image drawStrip();                   // 164
Image drawBanner();                  // 179
Image drawGlyphIcon(int id);         // 165, 166, 175, 176, 180-183, 185, 186
Image drawWordIcon(int id);          // 167-174, 177, 178
Cursor drawCursor();                 // 151

Indexed quantise(const Image& img, const Bits& keep);

void writePreview(const std::string& resDir, const std::string& path);
int checkAll(const std::string& resDir);

// Icon 128's sizes: those Windows asks for (the notification area and title
// bars at 100 to 250 %, lists, tiles, Apps & features); below 48 pixels the
// icon is drawn for the size.
inline constexpr int kAppIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
// The application icon at the desktop's sizes, as velnariquorleth-<size>.png
// (22: the panels' size), from the same drawing.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
void writeDesktopIcons(const std::string& dir);
int checkDesktopIcons(const std::string& dir, const std::string& resDir);

// Helpers shared by the drawing files.
Rgb lerp(Rgb a, Rgb b, double t);
Rgb stripRow(int y);
constexpr int kRuns = 2838;
// Of each title-bar button pair, which icon is the hot face.
bool isHotFace(int id);

}  // namespace art
