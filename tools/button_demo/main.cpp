// A small window on the desktop with a skinned button in each of its modes:
// check box, popup menu, link, masked bitmaps (enabled and disabled, with and
// without the embossed look). `build/button_demo`, then press the buttons.
#include <cstdio>
#include <string>

#include "controls/skin_button.h"
#include "framework/afx_dialog.h"
#include "framework/afx_winapp.h"
#include "platform/gdi/surface_dc.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/resources/resources.h"

namespace {

// Control and menu ids share one number space, because WM_COMMAND carries either kind in the low
// word of wParam. Keep all eight distinct: OnCommand shows that word as it stands, and Add uses
// the control id to find the window it has just created.
constexpr UINT kCheck = 101, kMenu = 102, kLink = 103, kBitmap = 104, kDisabled = 105, kFlat = 106;
constexpr UINT kMenuRefresh = 201, kMenuAbout = 202;

class DemoWindow : public CWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The title is updated before the base class routes the command, and the check state is asked
    // of the control itself, so no copy of it is kept here.
    char text[96];
    std::snprintf(text, sizeof text, "button demo - command %u (check %d)", LOWORD(wParam),
                  static_cast<int>(check.SendMessage(BM_GETCHECK)));
    SetWindowText(text);
    return CWnd::OnCommand(wParam, lParam);
  }
  // Last call a CWnd gets for its window. The quit message makes AfxPumpMessage return FALSE,
  // which ends the loop in main; the object itself is a local there and must not delete itself.
  void PostNcDestroy() override { ::PostQuitMessage(0); }

  CSkinButton check, menu, link, bitmap, disabled, flat;
};

HICON Icon(UINT id) {
  // Zero width and height without LR_DEFAULTSIZE keep the resource's own size.
  return static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
}

// A gold diamond: the colour is black where the image is clear, the mask
// white there and black where it is opaque.
void MakeDiamond(HBITMAP* colour, HBITMAP* mask) {
  constexpr int kSize = 24;
  HDC screen = GetDC(nullptr);
  // The colour bitmap is made from the screen DC because a new memory DC holds a monochrome
  // bitmap, and one compatible with it would lose the gold.
  HDC dc = CreateCompatibleDC(screen);
  *colour = CreateCompatibleBitmap(screen, kSize, kSize);
  *mask = CreateBitmap(kSize, kSize, 1, 1, nullptr);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldColour = SelectObject(dc, *colour);
  HGDIOBJ oldMask = SelectObject(maskDc, *mask);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Distance from (12, 12) counted in steps along x and y: row 12 is filled from x = 2 to 22,
      // row 2 only at x = 12. Green fades from 178 at y = 2 to 118 at y = 22.
      bool inside = std::abs(x - 12) + std::abs(y - 12) < 11;
      SetPixel(dc, x, y, inside ? RGB(223, 184 - (y * 3), 61) : RGB(0, 0, 0));
      SetPixel(maskDc, x, y, inside ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
  // Deselect both bitmaps before the DCs go, so the caller receives handles free to be selected
  // elsewhere.
  SelectObject(dc, oldColour);
  SelectObject(maskDc, oldMask);
  DeleteDC(dc);
  DeleteDC(maskDc);
  ReleaseDC(nullptr, screen);
}

void Add(DemoWindow& parent, CSkinButton& button, UINT id, DWORD style, const char* caption, int x, int y) {
  CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, y, 150, 44, parent,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  // Looks the new child up by id in the parent, so the parent window must already exist.
  button.SubclassDlgItem(id, &parent);
}

}  // namespace

int main(int argc, char** argv) {
  host::GtkHost desktop(&argc, &argv);
  // The host is a local passed by pointer; declared before the window, it also outlives it.
  host::InstallHost(&desktop);

  WNDCLASSA wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "ButtonDemo";
  RegisterClassA(&wc);

  DemoWindow window;
  window.CreateEx(WS_EX_APPWINDOW, "ButtonDemo", "button demo", WS_POPUP | WS_SYSMENU | WS_VISIBLE,
                  CRect(200, 200, 200 + 520, 200 + 220), nullptr, 0);

  Add(window, window.check, kCheck, BS_CHECKBOX, "勾选", 20, 20);
  window.check.SetIcons(Icon(177), Icon(178));
  window.check.SetFlatStyle(FALSE);

  Add(window, window.menu, kMenu, BS_PUSHBUTTON, "菜单", 180, 20);
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, kMenuRefresh, "刷新");
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(popup, MF_STRING, kMenuAbout, "关于");
  // With MF_POPUP the id argument carries the submenu handle.
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "menu");
  window.menu.SetMenu(bar, window.m_hWnd);
  window.menu.SetIcons(Icon(165), Icon(166));

  Add(window, window.link, kLink, BS_PUSHBUTTON, "官网", 340, 20);
  window.link.SetLink("http://127.0.0.1:8765/wdlogin");
  window.link.SetIcons(Icon(170), Icon(169));
  window.link.SetButtonCursor(151);

  HBITMAP colour, mask;
  Add(window, window.bitmap, kBitmap, BS_PUSHBUTTON, "位图", 20, 90);
  MakeDiamond(&colour, &mask);
  window.bitmap.SetBitmaps(colour, mask);

  Add(window, window.disabled, kDisabled, BS_PUSHBUTTON, "禁用", 180, 90);
  // Each button gets its own pair; the reused variables hold only the latest handles.
  MakeDiamond(&colour, &mask);
  window.disabled.SetBitmaps(colour, mask);
  window.disabled.EnableWindow(FALSE);

  Add(window, window.flat, kFlat, BS_PUSHBUTTON, "不浮雕", 340, 90);
  MakeDiamond(&colour, &mask);
  window.flat.SetBitmaps(colour, mask);
  window.flat.SetEmbossDisabled(FALSE);
  window.flat.EnableWindow(FALSE);

  while (AfxPumpMessage()) {
  }
  return 0;
}
