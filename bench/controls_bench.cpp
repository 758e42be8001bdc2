// The mask-to-region conversion and a transparent icon button's paint.
#include <benchmark/benchmark.h>

#include "controls/region_from_mask.h"
#include "controls/skin_button.h"
#include "framework/afx_dialog.h"
#include "framework/afx_temp_maps.h"
#include "platform/resources/resources.h"
#include "support/test_desktop.h"

namespace {

// Times the conversion of mask bitmap 184 to a region, a plain per-pixel pass over a 32-bit
// section of the same dimensions to set beside it, and an icon button's DrawItem. The first two
// load the mask before the timed loop and delete it afterwards. The third builds a parent and
// child window on a headless host first, so only the drawing is timed.
HBITMAP LauncherMask() { return LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(184)); }

void BM_RegionFromLauncherMask(benchmark::State& state) {
  HBITMAP mask = LauncherMask();
  for (auto _ : state) {
    CRgn* region = RegionFromMaskBitmap(mask);
    benchmark::DoNotOptimize(region);
    // The handle is read through the CRgn before the temporary maps are unlocked, and freed on
    // each pass so regions do not pile up.
    if (region) DeleteObject(static_cast<HRGN>(*region));
    AfxUnlockTempMaps();
  }
  DeleteObject(mask);
}
BENCHMARK(BM_RegionFromLauncherMask)->Unit(benchmark::kMillisecond);

// The floor: one read of the 1223 x 869 x 4 scan copy, with the same test per pixel.
void BM_ReadScanCopyOnce(benchmark::State& state) {
  HBITMAP mask = LauncherMask();
  BITMAP bm;
  GetObjectA(mask, sizeof bm, &bm);
  BITMAPINFO info;
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP scan = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const auto* bytes = static_cast<const unsigned char*>(bits);
  // For 1223 x 869 this is 1,062,787 pixels, or 4,251,148 bytes a pass.
  const std::size_t count = static_cast<std::size_t>(bm.bmWidth) * static_cast<std::size_t>(bm.bmHeight);
  for (auto _ : state) {
    std::size_t opaque = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char* p = bytes + i * 4;
      // One channel above 16 is enough to count: 16,16,16 adds 0 and 17,0,0 adds 1. The fourth
      // byte is ignored.
      opaque += !(p[0] <= 16 && p[1] <= 16 && p[2] <= 16);
    }
    benchmark::DoNotOptimize(opaque);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * 4));
  DeleteObject(scan);
  DeleteObject(mask);
}
BENCHMARK(BM_ReadScanCopyOnce)->Unit(benchmark::kMillisecond);

// The launcher's close button: icon 138 on a transparent button, backdrop
// already captured, drawn straight into a window DC.
void BM_TransparentIconButtonDrawItem(benchmark::State& state) {
  host::HeadlessHost desk;
  host::InstallHost(&desk);
  {
    // This scope destroys the button and its parent while desk is still the installed host.
    CWnd parent;
    parent.CreateEx(0, AfxWndClassName(), "bench", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0);
    // SubclassDlgItem below finds this child by the id 1011 passed in the menu argument.
    CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 100, 50, 44, 41, parent.m_hWnd,
                    reinterpret_cast<HMENU>(1011), nullptr, nullptr);
    CSkinButton button;
    button.SubclassDlgItem(1011, &parent);
    button.SetIcons(static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(138), IMAGE_ICON, 0, 0,
                                                  LR_DEFAULTCOLOR)),
                    nullptr);
    button.FitToImage();
    button.SetTransparent(TRUE);
    button.SetBorder(FALSE);
    button.SetWindowPos(nullptr, 100, 50, 44, 41, SWP_SHOWWINDOW);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // After SkipWithError the timed loop runs no passes, but the cleanup below it still happens.
    if (!button.HasBackdrop()) state.SkipWithError("backdrop not captured");

    HDC dc = GetDC(button.m_hWnd);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = 1011;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = button.m_hWnd;
    item.hDC = dc;
    GetClientRect(button.m_hWnd, &item.rcItem);
    for (auto _ : state) button.DrawItem(&item);
    ReleaseDC(button.m_hWnd, dc);
    AfxUnlockTempMaps();
  }
  // Replaces desk as host before it goes out of scope, since InstallHost was given its address.
  test_support::InstallDefaultHost();
}
BENCHMARK(BM_TransparentIconButtonDrawItem)->Unit(benchmark::kMicrosecond);

}  // namespace
