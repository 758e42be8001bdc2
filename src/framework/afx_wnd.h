// The framework's window: a C++ object attached to a window handle, whose
// messages go through its message table before the window's own procedure.
#pragma once

#include "framework/afx_string.h"
#include "framework/afx_dc.h"
#include "framework/afx_geometry.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"

// One object stands for one handle, either as its permanent owner or as a temporary wrapper. A
// message passes from WindowProc to OnWndMsg and, if that returns FALSE, to DefWindowProc, so a
// derived class can step in at any of the three or just add table entries.
class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  // Not copyable: a copy would hold the same handle, while the permanent map can name only one
  // object for it.
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  ~CWnd() override;

  static const CRuntimeClass classCWnd;
  const CRuntimeClass* GetRuntimeClass() const override { return &classCWnd; }
  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }

  // Null before creation or attachment and again after the window's end, so a null test tells
  // whether there is a window.
  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // Handle maps: permanent objects are attached for the window's life;
  // FromHandle wraps any other window in a temporary object.
  static CWnd* FromHandle(HWND hwnd);
  // Returns null for a window that no object was attached to, and makes no wrapper.
  static CWnd* FromHandlePermanent(HWND hwnd);
  // Deletes the wrappers, so a pointer that FromHandle returned for a foreign window must not be
  // kept across this call.
  static void DeleteTempMap();
  // Only enters the object in the map; messages do not reach it until SubclassWindow or CreateEx
  // also swaps the procedure.
  BOOL Attach(HWND hwnd);
  // Leaves the window itself alive and hands its handle back to the caller.
  HWND Detach();

  // Creation and subclassing.
  virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  // Puts the earlier procedure back before detaching, while m_hWnd is still known.
  HWND UnsubclassWindow();

  // Message handling.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // TRUE means handled, with the answer in result; FALSE lets WindowProc call the default
  // procedure.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // TRUE means the message is used up, which ends the walk up the parents.
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // Called on the control, not the parent. For WM_COMMAND the parent goes on with its own handling
  // unless this returns TRUE with a non-zero result.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void PreSubclassWindow() {}
  // The last call an object gets for its window: it is detached already, so an override may delete
  // it.
  virtual void PostNcDestroy() {}
  // The message being handled, passed on to the window's own procedure.
  LRESULT Default();
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

  // The platform's calls on this window.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // A null insertAfter is HWND_TOP: unless flags has SWP_NOZORDER, the window also moves to the
    // top of its siblings.
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
  }
  void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
  void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
  void ClientToScreen(POINT* p) const { ::ClientToScreen(m_hWnd, p); }
  void ClientToScreen(RECT* r) const;
  void ScreenToClient(POINT* p) const { ::ScreenToClient(m_hWnd, p); }
  void ScreenToClient(RECT* r) const;
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
  void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
  void GetWindowText(CString& text) const;
  // This may return a temporary wrapper, or null when there is no such control, as do GetParent
  // and SetFocus.
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  HICON SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
  }
  int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK) {
    return ::MessageBoxA(m_hWnd, text, caption, type);
  }
  CWnd* GetTopLevelParent() const;

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before us
  // Set only by FromHandle; it keeps the destructor from destroying a window that the object
  // merely wraps.
  bool temporary_ = false;

  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class CWinApp;
};

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The framework's window classes: a plain one, and one for views.
LPCSTR AfxWndClassName();
LPCSTR AfxViewClassName();
