// A small desk for the button tests: the test desk, a popup parent that
// paints position-dependent artwork, and skinned buttons attached to
// template-like push buttons on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "controls/skin_button.h"
#include "framework/afx_crackers.h"
#include "framework/afx_dialog.h"
#include "framework/afx_temp_maps.h"
#include "framework/afx_winapp.h"
#include "support/desk.h"

namespace controlstest {

// Artwork whose every pixel tells where it is: red = x, green = y, blue = the
// generation, so a captured backdrop shows where and when it was taken.
inline COLORREF Art(int x, int y, int blue) { return RGB(x & 0xFF, y & 0xFF, blue); }

class ArtParent : public CWnd {
 public:
  static const MessageMap& ThisMessageMap() {
    static const MessageMap map{&CWnd::ThisMessageMap(), {message_map::Paint(&ArtParent::OnPaint)}};
    return map;
  }
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }

  void OnPaint() {
    CPaintDC dc(this);
    RECT r;
    GetClientRect(&r);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) dc.SetPixel(x, y, Art(x, y, blue));
  }

  // Every command that reaches the parent, after the control's own reflection.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    BOOL handled = CWnd::OnCommand(wParam, lParam);
    commands.push_back({LOWORD(wParam), HIWORD(wParam)});
    if (onCommand) onCommand(LOWORD(wParam), HIWORD(wParam), lParam);
    return handled;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kNotifyMessage) notified.push_back({wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }

  static constexpr UINT kNotifyMessage = WM_APP + 5;
  int blue = 0x40;
  std::vector<std::pair<WORD, WORD>> commands;  // id, code
  std::vector<std::pair<WPARAM, LPARAM>> notified;
  std::function<void(WORD, WORD, LPARAM)> onCommand;
};

// Runs every message that can be retrieved now through the framework's
// pre-translation, as the application's loop does.
inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!AfxPreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// A square icon: the top-left quarter opaque in `colour`, the rest transparent.
inline HICON QuarterIcon(int size, COLORREF colour) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size), 0);
  int stride = (size + 15) / 16 * 2;
  std::vector<unsigned char> mask(static_cast<std::size_t>(stride * size), 0xFF);
  for (int y = 0; y < size / 2; ++y)
    for (int x = 0; x < size / 2; ++x) {
      // Device pixels are 0x00RRGGBB.
      pixels[static_cast<std::size_t>(y * size + x)] =
          (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
      mask[static_cast<std::size_t>(y * stride + x / 8)] &= static_cast<unsigned char>(~(0x80 >> (x % 8)));
    }
  ICONINFO info;
  info.fIcon = TRUE;
  info.hbmColor = CreateBitmap(size, size, 1, 32, pixels.data());
  info.hbmMask = CreateBitmap(size, size, 1, 1, mask.data());
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

class Desk : public ::testing::Test {
 protected:
  static constexpr POINT kParentAt{100, 100};
  static constexpr SIZE kParentSize{160, 120};
  static constexpr POINT kButtonAt{30, 40};

  Desk() {
    parent_ = std::make_unique<ArtParent>();
    RECT r{kParentAt.x, kParentAt.y, kParentAt.x + kParentSize.cx, kParentAt.y + kParentSize.cy};
    parent_->CreateEx(0, AfxWndClassName(), "desk", WS_POPUP | WS_VISIBLE, r, nullptr, 0);
    // Keys go to the foreground window: this one, as a player's click would make it.
    SetForegroundWindow(parent_->m_hWnd);
    Pump();
  }

  ~Desk() override {
    buttons_.clear();
    if (parent_->GetSafeHwnd()) parent_->DestroyWindow();
    parent_.reset();
    AfxUnlockTempMaps();
  }

  // A template-like push button, attached to a new skinned button.
  template <class Button = CSkinButton>
  Button& Attach(UINT id, DWORD type = BS_PUSHBUTTON, POINT at = kButtonAt, SIZE size = {40, 30},
                 const char* text = "") {
    HWND hwnd = CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, at.x, at.y, size.cx,
                                size.cy, parent_->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    auto button = std::make_unique<Button>();
    EXPECT_TRUE(button->SubclassDlgItem(id, parent_.get()));
    Button& ref = *button;
    buttons_.push_back(std::move(button));
    return ref;
  }

  // A flat, transparent button sized to a quarter icon, as the launcher sets
  // its caption buttons up.
  CSkinButton& IconButton(UINT id, int size, COLORREF colour) {
    CSkinButton& b = Attach(id);
    b.SetIcons(QuarterIcon(size, colour), nullptr);
    b.FitToImage();
    b.SetTransparent(TRUE);
    b.SetBorder(FALSE);
    return b;
  }

  // A point of the parent's client area as the screen sees it.
  static POINT Screen(POINT client) { return {kParentAt.x + client.x, kParentAt.y + client.y}; }
  static POINT OnButton(int dx, int dy) { return Screen({kButtonAt.x + dx, kButtonAt.y + dy}); }

  COLORREF At(POINT client) const {
    HDC dc = GetDC(parent_->m_hWnd);
    COLORREF c = GetPixel(dc, client.x, client.y);
    ReleaseDC(parent_->m_hWnd, dc);
    return c;
  }
  COLORREF OnButtonAt(int dx, int dy) const { return At({kButtonAt.x + dx, kButtonAt.y + dy}); }
  static COLORREF ArtUnderButton(int dx, int dy, int blue) { return Art(kButtonAt.x + dx, kButtonAt.y + dy, blue); }

  desk::Session desk_;
  std::unique_ptr<ArtParent> parent_;
  std::vector<std::unique_ptr<CSkinButton>> buttons_;
};

}  // namespace controlstest
