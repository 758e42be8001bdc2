// Normal icons derived from a hot icon, pixel by pixel: a grey one and a
// darker one.
#include "controls/skin_button.h"

namespace {

COLORREF GreyPixel(COLORREF c) {
  double r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  // The weighted sum keeps perceived brightness, and the cast drops the fraction: RGB(200, 100,
  // 50) gives 58.7 + 59.8 + 5.7 = 124.2, so each channel becomes 124.
  auto grey = static_cast<int>((g * 0.587 + r * 0.299) + b * 0.114);
  return RGB(grey, grey, grey);
}

COLORREF DarkPixel(COLORREF c) {
  // Takes a quarter off a channel and truncates: 200 becomes 150, and 255 becomes 191.
  auto darker = [](int v) { return static_cast<int>(v - v * 0.25); };
  return RGB(darker(GetRValue(c)), darker(GetGValue(c)), darker(GetBValue(c)));
}

HICON DeriveIcon(HICON source, COLORREF (*rule)(COLORREF)) {
  ICONINFO info;
  // GetIconInfo hands out fresh copies of the mask and colour bitmaps, so both must be deleted
  // here while the source icon stays untouched.
  if (!::GetIconInfo(source, &info)) return nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC from = screen ? ::CreateCompatibleDC(screen) : nullptr;
  HDC to = screen ? ::CreateCompatibleDC(screen) : nullptr;
  HBITMAP fresh = nullptr;
  HICON result = nullptr;
  BITMAP bm;
  // A monochrome icon has no colour bitmap, so it skips this block and the result stays NULL.
  if (from && to && info.hbmColor && ::GetObjectA(info.hbmColor, sizeof bm, &bm)) {
    // An icon's hotspot is its centre, so doubling it gives the size: 16 means 32 pixels.
    const int width = static_cast<int>(info.xHotspot * 2);
    const int height = static_cast<int>(info.yHotspot * 2);
    fresh = ::CreateBitmap(width, height, bm.bmPlanes, bm.bmBitsPixel, nullptr);
    if (fresh) {
      HGDIOBJ oldFrom = ::SelectObject(from, info.hbmColor);
      HGDIOBJ oldTo = ::SelectObject(to, fresh);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          COLORREF c = ::GetPixel(from, x, y);
          ::SetPixel(to, x, y, c == 0 ? 0 : rule(c));
        }
      ::SelectObject(from, oldFrom);
      ::SelectObject(to, oldTo);
      ICONINFO made;
      made.fIcon = TRUE;
      made.hbmMask = info.hbmMask;
      made.hbmColor = fresh;
      // The new icon gets its own copies of both bitmaps, which is why they can be deleted below.
      // The caller owns the icon.
      result = ::CreateIconIndirect(&made);
    }
  }
  // Everything made here is released on every path, the result aside.
  if (fresh) ::DeleteObject(fresh);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (from) ::DeleteDC(from);
  if (to) ::DeleteDC(to);
  if (screen) ::ReleaseDC(nullptr, screen);
  return result;
}

}  // namespace

HICON CSkinButton::DeriveGreyIcon(HICON source) { return DeriveIcon(source, &GreyPixel); }
HICON CSkinButton::DeriveDarkIcon(HICON source) { return DeriveIcon(source, &DarkPixel); }
