#include "controls/region_from_mask.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/kernel/kernel.h"

namespace region_from_mask {
namespace {

std::vector<DWORD>*& BatchSink() {
  static std::vector<DWORD>* sink = nullptr;
  return sink;
}

constexpr DWORD kHeaderBytes = sizeof(RGNDATAHEADER);  // 32
constexpr DWORD kGrowth = 100;
constexpr DWORD kBatch = 2000;

// Runs collected in one movable global block as an RGNDATA, turned into a
// region every kBatch rectangles and joined into the result.
class RunCollector {
 public:
  ~RunCollector() {
    if (data_) ::GlobalUnlock(block_);
    if (block_) ::GlobalFree(block_);
    if (region_) ::DeleteObject(region_);
  }

  bool Start() {
    block_ = ::GlobalAlloc(GMEM_MOVEABLE, kHeaderBytes + sizeof(RECT) * capacity_);
    if (!block_) return false;
    data_ = static_cast<unsigned char*>(::GlobalLock(block_));
    ResetHeader();
    return data_ != nullptr;
  }

  bool Add(LONG left, LONG top, LONG right) {
    if (header_.nCount >= capacity_ && !Grow()) return false;
    RECT r{left, top, right, top + 1};
    std::memcpy(data_ + kHeaderBytes + sizeof(RECT) * header_.nCount, &r, sizeof r);
    RECT& bound = header_.rcBound;
    bound.left = std::min(bound.left, left);
    bound.top = std::min(bound.top, top);
    bound.right = std::max(bound.right, right);
    bound.bottom = std::max(bound.bottom, top + 1);
    if (++header_.nCount == kBatch) MakeBatch();
    return true;
  }

  void MakeBatch() {
    std::memcpy(data_, &header_, sizeof header_);
    if (BatchSink()) BatchSink()->push_back(header_.nCount);
    HRGN made = ::ExtCreateRegion(nullptr, kHeaderBytes + sizeof(RECT) * capacity_, reinterpret_cast<RGNDATA*>(data_));
    if (made) {
      if (!region_) {
        region_ = made;
      } else {
        ::CombineRgn(region_, region_, made, RGN_OR);
        ::DeleteObject(made);
      }
    }
    ResetHeader();
  }

  HRGN TakeRegion() {
    HRGN r = region_;
    region_ = nullptr;
    return r;
  }

 private:
  void ResetHeader() {
    header_ = {};
    header_.dwSize = kHeaderBytes;
    header_.iType = RDH_RECTANGLES;
    header_.rcBound = {0x7FFFFFFF, 0x7FFFFFFF, 0, 0};
  }

  // The block keeps its grown size after a batch. A failed reallocation
  // leaves the old block to the destructor; nothing is written through it.
  bool Grow() {
    ::GlobalUnlock(block_);
    data_ = nullptr;
    HGLOBAL grown = ::GlobalReAlloc(block_, kHeaderBytes + sizeof(RECT) * (capacity_ + kGrowth), GMEM_MOVEABLE);
    if (!grown) return false;
    block_ = grown;
    capacity_ += kGrowth;
    data_ = static_cast<unsigned char*>(::GlobalLock(block_));
    return data_ != nullptr;
  }

  HGLOBAL block_ = nullptr;
  unsigned char* data_ = nullptr;
  DWORD capacity_ = kGrowth;
  RGNDATAHEADER header_;
  HRGN region_ = nullptr;
};

// Scans the 32-bpp bottom-up copy row by row from the top; false when the
// rectangle buffer failed.
bool CollectRuns(const BITMAP& scan, COLORREF transparentColour, COLORREF tolerance, RunCollector& runs) {
  const unsigned lr = GetRValue(transparentColour), lg = GetGValue(transparentColour), lb = GetBValue(transparentColour);
  // Each channel's range as an offset and a span: v is inside when v - low <= span (unsigned).
  const unsigned sr = std::min(lr + GetRValue(tolerance), 255u) - lr;
  const unsigned sg = std::min(lg + GetGValue(tolerance), 255u) - lg;
  const unsigned sb = std::min(lb + GetBValue(tolerance), 255u) - lb;
  const int width = scan.bmWidth;
  const int height = scan.bmHeight;
  const auto* bits = static_cast<const unsigned char*>(scan.bmBits);
  const std::ptrdiff_t stride = scan.bmWidthBytes;
  std::vector<unsigned char> opaque(static_cast<std::size_t>(width) + 1, 0);  // a transparent sentinel ends the row
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = bits + stride * (height - 1 - y);
    // The pixel test reads the blue, green and red bytes of each pixel in place.
    for (int x = 0; x < width; ++x) {
      std::uint32_t v;
      std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof v);
      const unsigned b = v & 0xFF, g = (v >> 8) & 0xFF, r = (v >> 16) & 0xFF;
      opaque[static_cast<std::size_t>(x)] = static_cast<unsigned char>((r - lr > sr) | (g - lg > sg) | (b - lb > sb));
    }
    const unsigned char* begin = opaque.data();
    const unsigned char* end = begin + width;
    for (const unsigned char* at = begin; at < end;) {
      const auto* start = static_cast<const unsigned char*>(std::memchr(at, 1, static_cast<std::size_t>(end - at)));
      if (!start) break;
      const auto* stop = static_cast<const unsigned char*>(std::memchr(start, 0, static_cast<std::size_t>(end + 1 - start)));
      if (!runs.Add(static_cast<LONG>(start - begin), y, static_cast<LONG>(stop - begin))) return false;
      at = stop + 1;  // the transparent pixel that ended the run is skipped
    }
  }
  return true;
}

}  // namespace

void RecordBatches(std::vector<DWORD>* sink) { BatchSink() = sink; }

}  // namespace region_from_mask

CRgn* RegionFromMaskBitmap(HBITMAP mask, COLORREF transparentColour, COLORREF tolerance) {
  using region_from_mask::RunCollector;
  if (!mask) return nullptr;
  HDC scanDc = ::CreateCompatibleDC(nullptr);
  if (!scanDc) return nullptr;
  // A handle that is no bitmap gives no size to make a scan copy of.
  BITMAP bm{};
  if (::GetObjectA(mask, sizeof bm, &bm) != sizeof bm) {
    ::DeleteDC(scanDc);
    return nullptr;
  }

  BITMAPINFO info;
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;  // positive: rows bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP scan = ::CreateDIBSection(scanDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!scan) {
    ::DeleteDC(scanDc);
    return nullptr;
  }
  HGDIOBJ oldScan = ::SelectObject(scanDc, scan);

  HRGN result = nullptr;
  if (HDC maskDc = ::CreateCompatibleDC(scanDc)) {
    BITMAP scanInfo;
    ::GetObjectA(scan, sizeof scanInfo, &scanInfo);
    HGDIOBJ oldMask = ::SelectObject(maskDc, mask);
    // A 1-bpp mask arrives as pure black and white (the DC's default colours).
    ::BitBlt(scanDc, 0, 0, bm.bmWidth, bm.bmHeight, maskDc, 0, 0, SRCCOPY);
    {
      RunCollector runs;
      if (scanInfo.bmBits && runs.Start() &&
          region_from_mask::CollectRuns(scanInfo, transparentColour, tolerance, runs)) {
        runs.MakeBatch();  // the rest, also when it holds no rectangle
        result = runs.TakeRegion();
      }
      // On a buffer failure the collector frees the block and any region made.
    }
    ::SelectObject(maskDc, oldMask);
    ::DeleteDC(maskDc);
  }
  ::SelectObject(scanDc, oldScan);
  ::DeleteObject(scan);
  ::DeleteDC(scanDc);
  return result ? CRgn::FromHandle(result) : nullptr;
}
