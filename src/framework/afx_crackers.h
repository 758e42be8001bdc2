// Table entries for the standard messages, each with its parameters unpacked
// the way the framework's handlers take them.
#pragma once

#include "framework/afx_wnd.h"

namespace message_map {

// Each builder wraps a member function in a lambda for Cracked, which casts the target to T
// unchecked, so an entry belongs only in the table of T or of a class derived from it. The lambdas
// report the message as handled whatever the handler returns.
template <class T>
MessageEntry Paint(void (T::*fn)()) {
  return Cracked<T>(WM_PAINT, [fn](T& t, WPARAM, LPARAM, LRESULT& r) { (t.*fn)(); r = 0; return true; });
}

template <class T>
MessageEntry EraseBkgnd(BOOL (T::*fn)(CDC*)) {
  return Cracked<T>(WM_ERASEBKGND, [fn](T& t, WPARAM w, LPARAM, LRESULT& r) {
    // The wrapper is temporary, so a handler must not keep the CDC pointer after the message.
    r = (t.*fn)(CDC::FromHandle(reinterpret_cast<HDC>(w)));
    return true;
  });
}

template <class T>
MessageEntry NcHitTest(LRESULT (T::*fn)(CPoint)) {
  return Cracked<T>(WM_NCHITTEST, [fn](T& t, WPARAM, LPARAM l, LRESULT& r) {
    // The macros sign-extend each 16-bit half, so screen points left of or above the primary
    // monitor stay negative: 0xFFF6 becomes -10, not 65526.
    r = (t.*fn)(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
    return true;
  });
}

template <class T>
MessageEntry QueryDragIcon(HCURSOR (T::*fn)()) {
  return Cracked<T>(WM_QUERYDRAGICON, [fn](T& t, WPARAM, LPARAM, LRESULT& r) {
    r = reinterpret_cast<LRESULT>((t.*fn)());
    return true;
  });
}

template <class T>
MessageEntry Size(void (T::*fn)(UINT, int, int)) {
  // The low word is the width and the high word the height: lParam 0x01E00280 gives 640 by 480.
  return Cracked<T>(WM_SIZE, [fn](T& t, WPARAM w, LPARAM l, LRESULT& r) {
    (t.*fn)(static_cast<UINT>(w), static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))),
            static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))));
    r = 0;
    return true;
  });
}

template <class T>
MessageEntry Close(void (T::*fn)()) {
  return Cracked<T>(WM_CLOSE, [fn](T& t, WPARAM, LPARAM, LRESULT& r) { (t.*fn)(); r = 0; return true; });
}

template <class T>
MessageEntry SysCommand(void (T::*fn)(UINT, LPARAM)) {
  // The low four bits of wParam are used by the system and are passed on here, so a handler masks
  // with 0xFFF0 before comparing with an SC_ value.
  return Cracked<T>(WM_SYSCOMMAND, [fn](T& t, WPARAM w, LPARAM l, LRESULT& r) {
    (t.*fn)(static_cast<UINT>(w), l);
    r = 0;
    return true;
  });
}

template <class T>
MessageEntry MouseMessage(UINT message, void (T::*fn)(UINT, CPoint)) {
  // Coordinates are signed because a captured mouse can be left of or above the client area.
  return Cracked<T>(message, [fn](T& t, WPARAM w, LPARAM l, LRESULT& r) {
    (t.*fn)(static_cast<UINT>(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
    r = 0;
    return true;
  });
}

template <class T>
MessageEntry SetCursor(BOOL (T::*fn)(CWnd*, UINT, UINT)) {
  return Cracked<T>(WM_SETCURSOR, [fn](T& t, WPARAM w, LPARAM l, LRESULT& r) {
    // The low word is the hit-test code and the high word the mouse message: 0x02000001 means
    // HTCLIENT and WM_MOUSEMOVE. A TRUE result stops further cursor processing.
    r = (t.*fn)(CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(static_cast<DWORD_PTR>(l)),
                HIWORD(static_cast<DWORD_PTR>(l)));
    return true;
  });
}

template <class T>
MessageEntry KillFocus(void (T::*fn)(CWnd*)) {
  // wParam is the window gaining the focus and may be zero.
  return Cracked<T>(WM_KILLFOCUS, [fn](T& t, WPARAM w, LPARAM, LRESULT& r) {
    (t.*fn)(CWnd::FromHandle(reinterpret_cast<HWND>(w)));
    r = 0;
    return true;
  });
}

template <class T>
MessageEntry Simple(UINT message, void (T::*fn)()) {
  return Cracked<T>(message, [fn](T& t, WPARAM, LPARAM, LRESULT& r) { (t.*fn)(); r = 0; return true; });
}

template <class T>
MessageEntry Activate(void (T::*fn)(UINT, CWnd*, BOOL)) {
  // The low word of wParam is the activation state and the high word is nonzero for a minimized
  // window.
  return Cracked<T>(WM_ACTIVATE, [fn](T& t, WPARAM w, LPARAM l, LRESULT& r) {
    (t.*fn)(LOWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)), HIWORD(w));
    r = 0;
    return true;
  });
}

template <class T>
MessageEntry Enable(void (T::*fn)(BOOL)) {
  return Cracked<T>(WM_ENABLE, [fn](T& t, WPARAM w, LPARAM, LRESULT& r) { (t.*fn)(static_cast<BOOL>(w)); r = 0; return true; });
}

template <class T>
MessageEntry GetDlgCode(UINT (T::*fn)()) {
  // The DLGC_ bits returned tell the dialog manager which keys the control wants for itself.
  return Cracked<T>(WM_GETDLGCODE, [fn](T& t, WPARAM, LPARAM, LRESULT& r) { r = (t.*fn)(); return true; });
}

}  // namespace message_map
