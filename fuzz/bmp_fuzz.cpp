// BMP files: both ways of loading, then every pixel read back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/live_objects.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image_files.h"

namespace {

// Passes arbitrary bytes to ReadImageFileInfo, then to LoadBmpFile with asDibSection off and on. A
// bitmap that loads has its reported size compared with its pixel surface, its pixels read, and is
// then deleted. The closing live-object check also covers loads that failed.
void CheckBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  if (!GetObjectA(bitmap, sizeof bm, &bm)) fuzz::Fail("a loaded bitmap has no BITMAP");
  const gdi::Surface* pixels = gdi::BitmapPixels(bitmap);
  if (!pixels || pixels->width() != bm.bmWidth || pixels->height() != bm.bmHeight)
    fuzz::Fail("the pixels disagree with the bitmap's size");
  // Touching every pixel lets the address checker see a short buffer.
  std::uint32_t sum = 0;
  for (int y = 0; y < pixels->height(); ++y)
    for (int x = 0; x < pixels->width(); ++x) sum += pixels->Pixel(x, y);
  // The volatile store keeps the pixel reads from being optimised away.
  volatile std::uint32_t sink = sum;
  (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  const fuzz::LiveObjects before;
  gdi::ImageFileInfo info;
  const bool readable = gdi::ReadImageFileInfo(bytes, &info);
  for (bool asDibSection : {false, true}) {
    HBITMAP bitmap = gdi::LoadBmpFile(bytes, asDibSection);
    if (!bitmap) continue;
    CheckBitmap(bitmap);
    // The check goes one way: readable info followed by a failed load is accepted.
    if (!readable) fuzz::Fail("a file that loads was refused by ReadImageFileInfo");
    DeleteObject(bitmap);
  }
  before.ExpectUnchanged("LoadBmpFile");
  return 0;
}
