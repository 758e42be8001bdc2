// The framework's graphics objects: each owns its handle and deletes it,
// except the temporary wrappers that FromHandle gives, which own nothing.
#pragma once

#include "framework/afx_cmd_target.h"
#include "platform/gdi/gdi.h"

// Holds the handle that the derived classes create and pass to Attach, and frees it on destruction
// unless the wrapper is temporary.
class CGdiObject : public CObject {
 public:
  CGdiObject() = default;
  // A copy would delete the same handle a second time.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  ~CGdiObject() override { DeleteObject(); }

  HGDIOBJ m_hObject = nullptr;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // Null is refused and the old handle kept, so a failed creation returns FALSE. Any other value
  // overwrites the old handle without deleting it, so call DeleteObject before creating again.
  BOOL Attach(HGDIOBJ object) {
    if (!object) return FALSE;
    m_hObject = object;
    return TRUE;
  }
  HGDIOBJ Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
  }
  // Detach empties the member first, so a second call returns FALSE. Select the object out of any
  // DC before deleting it.
  BOOL DeleteObject() {
    if (!m_hObject || temporary_) return FALSE;
    return ::DeleteObject(Detach());
  }
  int GetObject(int size, LPVOID buffer) const { return ::GetObjectA(m_hObject, size, buffer); }

  // A wrapper for a handle this object does not own; valid until the
  // framework's next idle clean-up.
  static CGdiObject* FromHandle(HGDIOBJ object);
  static void DeleteTempMap();

 protected:
  // Set by TemporaryGdiObjects, and makes DeleteObject refuse.
  bool temporary_ = false;
  friend struct TemporaryGdiObjects;
};

class CBitmap : public CGdiObject {
 public:
  BOOL LoadBitmap(UINT id);
  // CDC is declared in passing because its own header includes this one.
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  // Returns the number of bytes written, so zero means failure.
  int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  // The cast holds only for a real bitmap handle, for which the table makes a CBitmap.
  static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // A constructor cannot report failure, so a null GetSafeHandle is the sign of it.
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  BOOL CreatePatternBrush(CBitmap* bitmap) { return Attach(::CreatePatternBrush(*bitmap)); }
  // Only lends the handle, so the brush must outlive its use.
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CRgn : public CGdiObject {
 public:
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  // Right and bottom are excluded: (0, 0, 10, 10) covers pixels 0 to 9 each way.
  BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
  static CRgn* FromHandle(HRGN region) { return static_cast<CRgn*>(CGdiObject::FromHandle(region)); }
};
