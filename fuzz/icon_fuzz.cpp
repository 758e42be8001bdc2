// ICO and CUR files, as icons and as cursors, at their own size and scaled.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/live_objects.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image_files.h"

namespace {

struct Size {
  int cx, cy;
};
constexpr Size kSizes[] = {{0, 0}, {16, 16}, {32, 32}, {48, 24}};

// Drawn at its own size and stretched, partly outside the target.
void Draw(HICON icon) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(40, 40, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  DrawIconEx(dc, 4, 4, icon, 0, 0, 0, nullptr, DI_NORMAL);
  DrawIconEx(dc, -7, 30, icon, 23, 11, 0, nullptr, DI_NORMAL);
  DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  const fuzz::LiveObjects before;
  for (bool cursor : {false, true}) {
    for (Size s : kSizes) {
      HICON icon = gdi::LoadIconFile(bytes, s.cx, s.cy, cursor);
      if (!icon) continue;
      gdi::IconImage image;
      if (!gdi::RenderIcon(icon, &image)) fuzz::Fail("a loaded icon does not render");
      if (s.cx != 0 && (image.pixels.width() != s.cx || image.pixels.height() != s.cy))
        fuzz::Fail("the icon was not scaled to the size asked for");
      Draw(icon);
      ICONINFO parts{};
      if (GetIconInfo(icon, &parts)) {
        // The caller owns the bitmaps GetIconInfo hands out.
        if (parts.hbmMask) DeleteObject(parts.hbmMask);
        if (parts.hbmColor) DeleteObject(parts.hbmColor);
      }
      if (cursor)
        DestroyCursor(static_cast<HCURSOR>(icon));
      else
        DestroyIcon(icon);
    }
  }
  before.ExpectUnchanged("LoadIconFile");
  return 0;
}
