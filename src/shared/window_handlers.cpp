#include "shared/window_handlers.h"

namespace {

// Whether the left button went down since the last hit test looked.
bool LeftButtonNewlyDown() {
  static bool wasDown = false;
  bool down = GetAsyncKeyState(VK_LBUTTON) < 0;
  bool pressed = down && !wasDown;
  wasDown = down;
  return pressed;
}

}  // namespace

// The move is asked for once per press of the left button. The platform's
// move loop follows the pointer until the button comes up and returns at once
// without it, so every other hit test asks for nothing there; but not every
// implementation of the platform waits for the button: one starts a move on a
// mere hover, or on a hit test that comes after a move the window manager
// carried out, and the window then follows the pointer until the next click.
LRESULT DragOnHitTest(CWnd& window, CPoint) {
  SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  if (LeftButtonNewlyDown()) window.SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  return window.Default();
}

void MinimizeToTaskbar(CWnd& window) { window.ShowWindow(SW_SHOWMINIMIZED); }

void PaintMinimizedIcon(CWnd& window, HICON icon) {
  CPaintDC dc(&window);
  window.SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  int cxIcon = GetSystemMetrics(SM_CXICON);
  int cyIcon = GetSystemMetrics(SM_CYICON);
  CRect rect;
  window.GetClientRect(&rect);
  int x = (rect.Width() - cxIcon + 1) / 2;
  int y = (rect.Height() - cyIcon + 1) / 2;
  dc.DrawIcon(x, y, icon);
}
