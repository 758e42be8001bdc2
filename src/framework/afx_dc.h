// Device contexts: CDC wraps a handle; CPaintDC and CClientDC open and close
// a window's DC with their lifetime.
#pragma once

#include "framework/afx_gdi_objects.h"
#include "framework/afx_geometry.h"

class CWnd;

// Holds one DC handle and forwards drawing calls to it. Unless marked temporary it owns the handle
// and deletes it on destruction.
class CDC : public CObject {
 public:
  CDC() = default;
  // Copies are barred because two owners would delete the same DC.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  ~CDC() override;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }

  // Overwrites the old handle without deleting it, so delete or detach that one first. A null hdc
  // is stored too, which leaves the object empty after a failed creation.
  BOOL Attach(HDC hdc) {
    m_hDC = hdc;
    return hdc != nullptr;
  }
  // Ownership passes to the caller, who must then delete or release the DC.
  HDC Detach() {
    HDC h = m_hDC;
    m_hDC = nullptr;
    return h;
  }
  // A null dc asks for a memory DC compatible with the screen.
  BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
  BOOL DeleteDC();
  static CDC* FromHandle(HDC hdc);
  static void DeleteTempMap();

  CGdiObject* SelectObject(CGdiObject* object);
  // Selecting a bitmap returns the previous bitmap, and FromHandle makes its wrapper by the
  // handle's type, so the downcast holds.
  CBitmap* SelectObject(CBitmap* bitmap) { return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(bitmap))); }
  // The raw handle returned stays usable after idle clean-up, unlike the wrappers from the other
  // overloads.
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  CGdiObject* SelectStockObject(int index);

  BOOL BitBlt(int x, int y, int cx, int cy, CDC* source, int sx, int sy, DWORD rop) {
    // A null source suits raster operations that read none, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, cx, cy, source ? source->m_hDC : nullptr, sx, sy, rop);
  }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  // The brush is dereferenced to reach its handle, so it must not be null.
  void FillRect(const RECT* rect, CBrush* brush) { ::FillRect(m_hDC, rect, *brush); }
  void FrameRect(const RECT* rect, CBrush* brush) { ::FrameRect(m_hDC, rect, *brush); }
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  // Right and bottom are exclusive: {10, 10, 30, 20} fills 20 by 10 pixels.
  void FillSolidRect(const RECT* r, COLORREF color) { FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, color); }
  void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(const RECT* rect) { ::DrawFocusRect(m_hDC, rect); }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawState(CPoint at, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr) {
    // The image type is added here, so flags needs only the state, such as DSS_DISABLED.
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, at.x, at.y, size.cx, size.cy,
                        flags | DST_ICON);
  }
  BOOL DrawState(CPoint at, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr) {
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, at.x, at.y, size.cx, size.cy,
                        flags | DST_BITMAP);
  }
  int DrawText(LPCSTR text, int length, RECT* rect, UINT format) { return ::DrawTextA(m_hDC, text, length, rect, format); }
  CPoint MoveTo(int x, int y) {
    // Starts at zero, so a failed call returns (0, 0) rather than garbage.
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
  }
  // The end point itself is not drawn.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
  CPoint SetBrushOrg(int x, int y) {
    POINT old{};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
  }

 protected:
  // Set by TemporaryDcs on wrappers that do not own their handle.
  bool temporary_ = false;
  friend struct TemporaryDcs;
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 private:
  HWND hwnd_;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  // The base destructor runs after this one and deletes whatever m_hDC still holds, so a window's
  // DC must be detached by then.
  ~CClientDC() override;

 private:
  HWND hwnd_;
};
