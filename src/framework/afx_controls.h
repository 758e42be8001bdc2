// The framework's control classes: button and tooltip.
#pragma once

#include "framework/afx_wnd.h"
#include "platform/user/common_controls.h"

// A button window that an owner-drawn subclass paints by overriding DrawItem, which does nothing
// here.
class CButton : public CWnd {
 public:
  static const CRuntimeClass classCButton;
  const CRuntimeClass* GetRuntimeClass() const override { return &classCButton; }
  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }

  virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }
  // The button type sits in the low byte of the window style: 0x5001000B & 0xFF gives 0x0B,
  // BS_OWNERDRAW.
  UINT GetButtonStyle() const { return GetStyle() & 0xFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Create must come first, since the other methods only send messages to the tooltip window.
class CToolTipCtrl : public CWnd {
 public:
  BOOL Create(CWnd* parent, DWORD style = 0);
  void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active); }
  int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
};
