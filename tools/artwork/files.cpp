// BMP, ICO and CUR files in the classic Windows layouts: bottom-up rows padded
// to four bytes, BITMAPINFOHEADER, and for icons a doubled height covering the
// XOR image plus the 1-bit AND mask.
#include "artwork.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace art {
namespace {

// Little-endian byte buffer in which the writers build a whole file before save sees it. The wider
// writers split their value down to u8, which keeps the low eight bits, so u16(0x1234) appends 34
// and then 12.
struct Out {
    std::vector<uint8_t> b;
    void u8(unsigned v) { b.push_back(uint8_t(v)); }
    void u16(unsigned v) { u8(v & 0xFF); u8(v >> 8); }
    void u32(uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    // The length is measured from rowStart and not from the start of the buffer, because 54 header
    // bytes are not a multiple of four. A 24 bpp row of 5 pixels is 15 bytes and gets one zero.
    void pad4(size_t rowStart) { while ((b.size() - rowStart) % 4) u8(0); }
};

// Bounds-checked read position over a file held in memory. The typed reads go through need, but
// the pixel loops take raw pointers into b, so they depend on a length check made beforehand and
// move pos themselves. Copying an In gives the copy its own position.
struct In {
    std::vector<uint8_t> b;
    size_t pos = 0;
    std::string name;
    void need(size_t n) const { if (pos + n > b.size()) fail(name + ": truncated"); }
    unsigned u8() { need(1); return b[pos++]; }
    // The low byte is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated.
    unsigned u16() { unsigned lo = u8(); return lo | (u8() << 8); }
    uint32_t u32() { uint32_t lo = u16(); return lo | (uint32_t(u16()) << 16); }
    int32_t s32() { return int32_t(u32()); }
};

// Bytes per row, with the bits rounded up to whole 32-bit words. 5 pixels at 24 bpp are 120 bits,
// which gives 4 words or 16 bytes; the result has to agree with what pad4 produces.
int stride(int w, int bpp) { return ((w * bpp + 31) / 32) * 4; }

void save(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    if (!f) fail("cannot write " + path);
}

In load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) fail("cannot read " + path);
    In in;
    in.b.assign(std::istreambuf_iterator<char>(f), {});
    in.name = path;
    return in;
}

// Appends 40 bytes. h is stored as given, so the icon and cursor writers pass twice the image
// height; a positive value means bottom-up rows.
void infoHeader(Out& o, int w, int h, int bpp, uint32_t imageSize, uint32_t colours) {
    o.u32(40);
    o.u32(uint32_t(w));
    o.u32(uint32_t(h));
    o.u16(1);
    o.u16(bpp);
    o.u32(0);  // BI_RGB
    o.u32(imageSize);
    o.u32(bpp >= 24 ? 2835 : 0);
    o.u32(bpp >= 24 ? 2835 : 0);
    o.u32(colours);
    o.u32(0);
}

// These 14 bytes and the 40 of infoHeader make the 54 that the offsets below start from. readBmp
// checks both numbers, so total must equal the finished length and offBits must point just past
// any palette.
void fileHeader(Out& o, uint32_t total, uint32_t offBits) {
    o.u8('B');
    o.u8('M');
    o.u32(total);
    o.u32(0);
    o.u32(offBits);
}

// Pixels go out as blue, green, red from an image held as red, green, blue, alpha. At 24 bpp the
// alpha is dropped; at 32 bpp a row is already a multiple of four bytes, so pad4 adds nothing.
void xorRows(Out& o, const Image& img, int bpp) {
    for (int y = img.h - 1; y >= 0; --y) {
        size_t start = o.b.size();
        for (int x = 0; x < img.w; ++x) {
            auto p = img.at(x, y);
            o.u8(p[2]);
            o.u8(p[1]);
            o.u8(p[0]);
            if (bpp == 32) o.u8(p[3]);
        }
        o.pad4(start);
    }
}

// Packs eight pixels to a byte with the leftmost in the top bit, treating a nonzero entry as set.
// With w = 10, pixels 8 and 9 land in bits 7 and 6 of the second byte, and two padding bytes
// follow.
void bitRows(Out& o, int w, int h, const std::vector<uint8_t>& bits) {
    for (int y = h - 1; y >= 0; --y) {
        size_t start = o.b.size();
        for (int x0 = 0; x0 < w; x0 += 8) {
            unsigned byte = 0;
            for (int k = 0; k < 8; ++k)
                if (x0 + k < w && bits[size_t(y) * w + x0 + k]) byte |= 0x80u >> k;
            o.u8(byte);
        }
        o.pad4(start);
    }
}

// Undoes bitRows, returning 0 or 1 per pixel in top-down order. It leaves pos just past the last
// padded row, which lets readCur call it twice for two masks in succession.
std::vector<uint8_t> readBitRows(In& in, int w, int h) {
    std::vector<uint8_t> bits(size_t(w) * h);
    int s = stride(w, 1);
    in.need(size_t(s) * h);
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* row = &in.b[in.pos];
        for (int x = 0; x < w; ++x) bits[size_t(y) * w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
        in.pos += s;
    }
    return bits;
}

struct Header {
    int w, h, bpp;
    uint32_t compression, imageSize, colours;
};

// Consumes 40 bytes, so pos ends on the palette or, where there is none, on the pixels; the unused
// fields are read to keep it in step. Size and depth are passed back unjudged, because the callers
// have different rules for them.
Header readInfo(In& in) {
    if (in.u32() != 40) fail(in.name + ": not a BITMAPINFOHEADER");
    Header hd{};
    hd.w = in.s32();
    hd.h = in.s32();
    if (in.u16() != 1) fail(in.name + ": planes != 1");
    hd.bpp = int(in.u16());
    hd.compression = in.u32();
    hd.imageSize = in.u32();
    in.u32();
    in.u32();
    hd.colours = in.u32();
    in.u32();
    if (hd.compression != 0) fail(in.name + ": compressed");
    return hd;
}

}  // namespace

void writeBmp24(const std::string& path, const Image& img) {
    Out o;
    uint32_t size = uint32_t(stride(img.w, 24)) * img.h;
    fileHeader(o, 54 + size, 54);
    infoHeader(o, img.w, img.h, 24, size, 0);
    xorRows(o, img, 24);
    save(path, o.b);
}

void writeBmp8(const std::string& path, const Indexed& img) {
    if (img.palette.size() != 256) fail("8 bpp needs 256 palette entries");
    Out o;
    uint32_t size = uint32_t(stride(img.w, 8)) * img.h;
    uint32_t off = 54 + 256 * 4;
    fileHeader(o, off + size, off);
    infoHeader(o, img.w, img.h, 8, size, 256);
    for (auto c : img.palette) { o.u8(c.b); o.u8(c.g); o.u8(c.r); o.u8(0); }
    for (int y = img.h - 1; y >= 0; --y) {
        size_t start = o.b.size();
        for (int x = 0; x < img.w; ++x) o.u8(img.idx[size_t(y) * img.w + x]);
        o.pad4(start);
    }
    save(path, o.b);
}

void writeBmp1(const std::string& path, const Bits& bits) {
    Out o;
    uint32_t size = uint32_t(stride(bits.w, 1)) * bits.h;
    uint32_t off = 54 + 2 * 4;
    fileHeader(o, off + size, off);
    infoHeader(o, bits.w, bits.h, 1, size, 2);
    o.u32(0x00000000);  // index 0 black
    o.u32(0x00FFFFFF);  // index 1 white
    bitRows(o, bits.w, bits.h, bits.on);
    save(path, o.b);
}

namespace {

// One image of an icon file: the DIB with its AND mask, or (from 256 pixels,
// as Windows stores its large icons) a PNG.
std::vector<uint8_t> iconImage(const Image& img, int bitCount) {
    if (img.w >= 256) {
        std::vector<uint8_t> png;
        cairo_surface_t* s = toSurface(img);
        cairo_status_t status = cairo_surface_write_to_png_stream(
            s,
            [](void* closure, const unsigned char* data, unsigned int length) {
                // The lambda captures nothing so that it converts to the plain function pointer
                // cairo expects; the vector arrives through closure. Cairo may deliver the PNG in
                // several pieces, hence the append.
                auto* out = static_cast<std::vector<uint8_t>*>(closure);
                out->insert(out->end(), data, data + length);
                return CAIRO_STATUS_SUCCESS;
            },
            &png);
        cairo_surface_destroy(s);
        if (status != CAIRO_STATUS_SUCCESS) fail("cannot encode a 256-pixel icon image");
        return png;
    }
    // At 24 bpp the mask stays zero, so the whole square is opaque. At 32 bpp a bit is set where
    // alpha is exactly 0; a pixel with alpha 1 keeps its bit clear.
    std::vector<uint8_t> andMask(size_t(img.w) * img.h, 0);
    if (bitCount == 32)
        for (size_t i = 0; i < andMask.size(); ++i) andMask[i] = img.px[i * 4 + 3] == 0;
    Out o;
    uint32_t xorSize = uint32_t(stride(img.w, bitCount)) * img.h;
    uint32_t andSize = uint32_t(stride(img.w, 1)) * img.h;
    infoHeader(o, img.w, img.h * 2, bitCount, xorSize + andSize, 0);
    xorRows(o, img, bitCount);
    bitRows(o, img.w, img.h, andMask);
    return o.b;
}

}  // namespace

void writeIco(const std::string& path, const Image& img, int bitCount) { writeIcoImages(path, {img}, bitCount); }

void writeIcoImages(const std::string& path, const std::vector<Image>& images, int bitCount) {
    if (bitCount != 24 && bitCount != 32) fail("icons are 24 or 32 bpp");
    if (images.empty()) fail("an icon needs an image");
    std::vector<std::vector<uint8_t>> data;
    for (const Image& img : images) data.push_back(iconImage(img, bitCount));
    Out o;
    o.u16(0);
    o.u16(1);  // icon
    o.u16(unsigned(images.size()));
    // The first image follows a 6-byte header and 16 bytes per entry, so with two images it starts
    // at 38. The data must be appended in directory order, which readIcoImages insists on.
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        o.u8(images[i].w & 0xFF);  // 256 is written as 0
        o.u8(images[i].h & 0xFF);
        o.u8(0);
        o.u8(0);
        o.u16(1);
        o.u16(bitCount);
        o.u32(uint32_t(data[i].size()));
        o.u32(offset);
        offset += uint32_t(data[i].size());
    }
    for (const auto& d : data) o.b.insert(o.b.end(), d.begin(), d.end());
    save(path, o.b);
}

void writeCur(const std::string& path, const Cursor& cur) {
    Out o;
    uint32_t maskSize = uint32_t(stride(cur.w, 1)) * cur.h;
    // Header, two palette entries and both masks. For a 32 by 32 cursor a mask is 128 bytes and
    // the total is 304.
    uint32_t bytes = 40 + 8 + 2 * maskSize;
    o.u16(0);
    o.u16(2);  // cursor
    o.u16(1);
    o.u8(cur.w);
    o.u8(cur.h);
    o.u8(2);
    o.u8(0);
    // In a cursor entry the hot spot takes the place of an icon's planes and bit count.
    o.u16(cur.hotX);
    o.u16(cur.hotY);
    o.u32(bytes);
    o.u32(22);
    infoHeader(o, cur.w, cur.h * 2, 1, 2 * maskSize, 2);
    o.u32(0x00000000);
    o.u32(0x00FFFFFF);
    bitRows(o, cur.w, cur.h, cur.xorMask);
    bitRows(o, cur.w, cur.h, cur.andMask);
    save(path, o.b);
}

// Accepts a narrow form of the format: uncompressed and bottom-up, with sizes and offsets that
// agree with one another and with the file length. The depths decoded are 1, 8 and 24; the 1 bpp
// path also returns the raw bits.
BmpInfo readBmp(const std::string& path) {
    In in = load(path);
    if (in.u8() != 'B' || in.u8() != 'M') fail(path + ": no BM signature");
    uint32_t total = in.u32();
    in.u32();
    uint32_t off = in.u32();
    if (total != in.b.size()) fail(path + ": size field does not match the file");
    Header hd = readInfo(in);
    // A negative height marks top-down rows, which the loops below would turn upside down.
    if (hd.h <= 0) fail(path + ": not bottom-up");
    BmpInfo info;
    info.w = hd.w;
    info.h = hd.h;
    info.bitCount = hd.bpp;
    if (hd.bpp <= 8) {
        int n = hd.colours ? int(hd.colours) : (1 << hd.bpp);
        for (int i = 0; i < n; ++i) {
            Rgb c;
            c.b = uint8_t(in.u8());
            c.g = uint8_t(in.u8());
            c.r = uint8_t(in.u8());
            in.u8();
            info.palette.push_back(c);
        }
        info.paletteSize = n;
    }
    // The pixel loops start from pos, so the header's offset has to lead to the same place: 54
    // without a palette, 62 after two entries.
    if (in.pos != off) fail(path + ": pixel offset does not follow the header");
    if (hd.imageSize != uint32_t(stride(hd.w, hd.bpp)) * hd.h) fail(path + ": biSizeImage wrong");
    // The loops below index rows through raw pointers and rely on this length.
    if (in.b.size() != off + hd.imageSize) fail(path + ": trailing or missing bytes");
    info.img = Image(hd.w, hd.h);
    int s = stride(hd.w, hd.bpp);
    if (hd.bpp == 1) {
        info.bits.w = hd.w;
        info.bits.h = hd.h;
        info.bits.on = readBitRows(in, hd.w, hd.h);
        for (int y = 0; y < hd.h; ++y)
            for (int x = 0; x < hd.w; ++x) {
                Rgb c = info.palette.at(info.bits.get(x, y));
                auto p = info.img.at(x, y);
                p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = 255;
            }
        return info;
    }
    for (int y = hd.h - 1; y >= 0; --y) {
        const uint8_t* row = &in.b[in.pos];
        for (int x = 0; x < hd.w; ++x) {
            auto p = info.img.at(x, y);
            if (hd.bpp == 8) {
                // at() rejects an index beyond the palette, which can occur when the header
                // declares fewer than 256 colours.
                Rgb c = info.palette.at(row[x]);
                p[0] = c.r; p[1] = c.g; p[2] = c.b;
            } else if (hd.bpp == 24) {
                p[0] = row[x * 3 + 2]; p[1] = row[x * 3 + 1]; p[2] = row[x * 3];
            } else {
                fail(path + ": unsupported depth");
            }
            p[3] = 255;
        }
        in.pos += s;
    }
    return info;
}

namespace {

// The image a directory entry points at, read as strictly as it was written.
IcoInfo readIconImage(const In& file, const std::string& path, int w, int h, int dirBits, uint32_t bytes, uint32_t off) {
    IcoInfo info;
    info.w = w;
    info.h = h;
    // Comparing with the remaining length avoids forming off + bytes, which could wrap round in 32
    // bits.
    if (off > file.b.size() || bytes > file.b.size() - off) fail(path + ": directory entry does not match the data");
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes >= 8 && std::memcmp(&file.b[off], kPng, 8) == 0) {
        struct Reader { const uint8_t* at; size_t left; } reader{&file.b[off], bytes};
        cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* data, unsigned int length) {
                auto* r = static_cast<Reader*>(closure);
                // Stops the decoder at the end of this entry instead of letting it run into the
                // next image.
                if (length > r->left) return CAIRO_STATUS_READ_ERROR;
                std::memcpy(data, r->at, length);
                r->at += length;
                r->left -= length;
                return CAIRO_STATUS_SUCCESS;
            },
            &reader);
        // Cairo reports failure through an error surface rather than a null pointer, and that
        // surface still has to be released.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            fail(path + ": an unreadable PNG image");
        }
        info.img = fromSurface(s);
        cairo_surface_destroy(s);
        if (info.img.w != w || info.img.h != h) fail(path + ": PNG size differs from the directory");
        info.bitCount = 32;
        info.png = true;
        info.andMask.assign(size_t(w) * h, 0);
        for (size_t i = 0; i < info.andMask.size(); ++i) info.andMask[i] = info.img.px[i * 4 + 3] == 0;
        return info;
    }
    // A copy with its own position: the caller's stays in the directory for the next entry.
    In in = file;
    in.pos = off;
    Header hd = readInfo(in);
    if (hd.w != info.w || hd.h != info.h * 2) fail(path + ": header size differs from the directory");
    if (hd.bpp != dirBits) fail(path + ": directory and header bit counts differ");
    info.bitCount = hd.bpp;
    if (hd.bpp != 24 && hd.bpp != 32) fail(path + ": unexpected depth");
    uint32_t xorSize = uint32_t(stride(info.w, hd.bpp)) * info.h;
    uint32_t andSize = uint32_t(stride(info.w, 1)) * info.h;
    if (40 + xorSize + andSize != bytes) fail(path + ": image data size wrong");
    info.img = Image(info.w, info.h);
    int s = stride(info.w, hd.bpp);
    for (int y = info.h - 1; y >= 0; --y) {
        in.need(size_t(s));
        const uint8_t* row = &in.b[in.pos];
        for (int x = 0; x < info.w; ++x) {
            auto p = info.img.at(x, y);
            int n = hd.bpp / 8;
            p[0] = row[x * n + 2]; p[1] = row[x * n + 1]; p[2] = row[x * n];
            p[3] = hd.bpp == 32 ? row[x * n + 3] : 255;
        }
        in.pos += s;
    }
    info.andMask = readBitRows(in, info.w, info.h);
    // The mask is the source of transparency at 24 bpp. At 32 bpp the stored alpha stands and the
    // mask is just handed back.
    if (hd.bpp == 24)
        for (size_t i = 0; i < info.andMask.size(); ++i)
            if (info.andMask[i]) info.img.px[i * 4 + 3] = 0;
    return info;
}

}  // namespace

// Checks that the images fill the rest of the file. With two images of 100 and 50 bytes the
// offsets must be 38 and 138 and the file 188 bytes long, so gaps, overlaps and trailing data are
// refused.
std::vector<IcoInfo> readIcoImages(const std::string& path) {
    In in = load(path);
    if (in.u16() != 0 || in.u16() != 1) fail(path + ": not an icon file");
    unsigned count = in.u16();
    if (count == 0) fail(path + ": holds no image");
    std::vector<IcoInfo> images;
    uint32_t expected = 6 + 16 * count;  // the images follow the directory, in its order, back to back
    for (unsigned i = 0; i < count; ++i) {
        int w = int(in.u8()), h = int(in.u8());
        in.u8();
        in.u8();
        in.u16();
        int dirBits = int(in.u16());
        uint32_t bytes = in.u32();
        uint32_t off = in.u32();
        if (off != expected) fail(path + ": image " + std::to_string(i) + " is not where the directory's order puts it");
        expected += bytes;
        images.push_back(readIconImage(in, path, w ? w : 256, h ? h : 256, dirBits, bytes, off));
    }
    if (expected != in.b.size()) fail(path + ": trailing or missing bytes");
    return images;
}

IcoInfo readIco(const std::string& path) {
    std::vector<IcoInfo> images = readIcoImages(path);
    if (images.size() != 1) fail(path + ": must hold exactly one image");
    return images.front();
}

void writePng(const std::string& path, const Image& img) {
    cairo_surface_t* s = toSurface(img);
    cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) fail("cannot write " + path);
}

Image readPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        fail("cannot read " + path);
    }
    Image img = fromSurface(s);
    cairo_surface_destroy(s);
    return img;
}

Cursor readCur(const std::string& path) {
    In in = load(path);
    if (in.u16() != 0 || in.u16() != 2) fail(path + ": not a cursor file");
    if (in.u16() != 1) fail(path + ": must hold exactly one image");
    Cursor c;
    c.w = int(in.u8());
    c.h = int(in.u8());
    in.u8();
    in.u8();
    c.hotX = int(in.u16());
    c.hotY = int(in.u16());
    uint32_t bytes = in.u32();
    uint32_t off = in.u32();
    if (off != 22 || off + bytes != in.b.size()) fail(path + ": directory entry does not match the data");
    Header hd = readInfo(in);
    if (hd.w != c.w || hd.h != c.h * 2 || hd.bpp != 1) fail(path + ": not a monochrome cursor image");
    uint32_t black = in.u32(), white = in.u32();
    if ((black & 0xFFFFFF) != 0 || (white & 0xFFFFFF) != 0xFFFFFF) fail(path + ": palette is not black/white");
    c.xorMask = readBitRows(in, c.w, c.h);
    c.andMask = readBitRows(in, c.w, c.h);
    if (in.pos != in.b.size()) fail(path + ": trailing bytes");
    return c;
}

// Converts premultiplied pixels to straight alpha; s remains the caller's to destroy.
Image fromSurface(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int st = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v;
            // The pixel is a native-endian 32-bit word, so taking it whole and shifting gives the
            // channels on either byte order.
            std::memcpy(&v, d + size_t(y) * st + x * 4, 4);
            unsigned a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            auto p = img.at(x, y);
            // Avoids a division by zero; the colour under a fully transparent pixel is not kept.
            if (a == 0) { p[0] = p[1] = p[2] = p[3] = 0; continue; }
            // Adding a / 2 rounds to nearest: 64 under alpha 128 gives 16384 / 128 = 128. The cap
            // covers a channel larger than its alpha.
            p[0] = uint8_t(std::min(255u, (r * 255 + a / 2) / a));
            p[1] = uint8_t(std::min(255u, (g * 255 + a / 2) / a));
            p[2] = uint8_t(std::min(255u, (b * 255 + a / 2) / a));
            p[3] = uint8_t(a);
        }
    return img;
}

// Builds a premultiplied copy, which the caller must destroy. 128 under alpha 128 becomes 16511 /
// 255 = 64, which fromSurface turns back into 128; at low alpha the rounding loses colour.
cairo_surface_t* toSurface(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w, img.h);
    cairo_surface_flush(s);
    int st = cairo_image_surface_get_stride(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            auto p = img.at(x, y);
            unsigned a = p[3];
            uint32_t v = (a << 24) | ((p[0] * a + 127) / 255 << 16) | ((p[1] * a + 127) / 255 << 8) |
                         ((p[2] * a + 127) / 255);
            std::memcpy(d + size_t(y) * st + x * 4, &v, 4);
        }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace art
