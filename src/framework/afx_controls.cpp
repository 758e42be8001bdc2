/*
 * Gives the button its class record and message table, passes a reflected WM_DRAWITEM to DrawItem,
 * and creates the tooltip window.
 */
#include "framework/afx_controls.h"

const CRuntimeClass CButton::classCButton{"CButton", &CWnd::classCWnd};

const MessageMap& CButton::ThisMessageMap() {
  static const MessageMap map{&CWnd::ThisMessageMap(), {}};
  return map;
}

// An owner-drawn button draws itself when its parent reflects WM_DRAWITEM.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    // The caller may pass a null result when it wants no value.
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  RECT none{0, 0, 0, 0};
  return CreateEx(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, none, parent, 0);
}
