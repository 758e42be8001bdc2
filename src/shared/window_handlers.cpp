#include "shared/window_handlers.h"

LRESULT DragOnHitTest(CWnd& window, CPoint point) {
  SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, 0);
  window.SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  window.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MakePointLParam(point.x, point.y));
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
