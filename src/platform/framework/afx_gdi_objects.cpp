/*
 * Implements the wrapper classes around GDI handles and the shared maps behind FromHandle. A raw
 * handle met for the first time gets a temporary wrapper, and the same wrapper is handed out again
 * until AfxUnlockTempMaps clears the maps, so such pointers must not be kept beyond that.
 * Temporary wrappers don't own their handles. The select calls return the previously selected
 * object through these maps, while paint and client DCs detach their handle before the base
 * destructor can delete it.
 */
#include <algorithm>
#include <map>
#include <memory>

#include "platform/framework/afx_dc.h"
#include "platform/framework/afx_wnd.h"
#include "platform/resources/resources.h"

struct TemporaryMaps {
  std::map<HGDIOBJ, std::unique_ptr<CGdiObject>> objects;
  std::map<HDC, std::unique_ptr<CDC>> dcs;

  static TemporaryMaps& Get() {
    static TemporaryMaps maps;
    return maps;
  }

  // The wrapper has the handle's own class, so CRgn::FromHandle and the
  // like hand out objects of the type they name.
  static std::unique_ptr<CGdiObject> MakeFor(HGDIOBJ handle) {
    switch (::GetObjectType(handle)) {
      case OBJ_BITMAP: return std::make_unique<CBitmap>();
      case OBJ_BRUSH: return std::make_unique<CBrush>();
      case OBJ_PEN: return std::make_unique<CPen>();
      case OBJ_FONT: return std::make_unique<CFont>();
      case OBJ_REGION: return std::make_unique<CRgn>();
      default: return std::make_unique<CGdiObject>();
    }
  }

  // The class is chosen on the first lookup; later lookups of the same handle return the same
  // pointer until Clear runs.
  CGdiObject* Object(HGDIOBJ handle) {
    auto& slot = objects[handle];
    if (!slot) {
      slot = MakeFor(handle);
      slot->m_hObject = handle;
      slot->temporary_ = true;
    }
    return slot.get();
  }

  CDC* Dc(HDC handle) {
    auto& slot = dcs[handle];
    if (!slot) {
      slot = std::make_unique<CDC>();
      slot->m_hDC = handle;
      slot->temporary_ = true;
    }
    return slot.get();
  }

  void Clear() {
    // Handles are nulled before the wrappers are destroyed, so that no wrapper still names a
    // handle it doesn't own.
    for (auto& [h, o] : objects) o->m_hObject = nullptr;
    for (auto& [h, d] : dcs) d->m_hDC = nullptr;
    objects.clear();
    dcs.clear();
  }
};

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
  return object ? TemporaryMaps::Get().Object(object) : nullptr;
}

void AfxUnlockTempMaps() {
  TemporaryMaps::Get().Clear();
  CWnd::DeleteTempMap();
}

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(id))); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CDC::~CDC() {
  if (m_hDC && !temporary_) ::DeleteDC(Detach());
}

BOOL CDC::DeleteDC() {
  // A temporary wrapper doesn't own its DC, so the call is refused and the handle stays attached.
  if (!m_hDC || temporary_) return FALSE;
  return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) { return hdc ? TemporaryMaps::Get().Dc(hdc) : nullptr; }

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  COLORREF old = ::SetBkColor(m_hDC, color);
  // A negative extent counts back from x or y, as Draw3dRect relies on.
  RECT r{std::min(x, x + cx), std::min(y, y + cy), std::max(x, x + cx), std::max(y, y + cy)};
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, &r, brush);
  ::DeleteObject(brush);
  ::SetBkColor(m_hDC, old);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
  int x = rect->left, y = rect->top, cx = rect->right - rect->left, cy = rect->bottom - rect->top;
  // For a rectangle from 0,0 to 10,5 the top edge covers x 0 to 8 and the left edge y 0 to 3. The
  // right edge is column 9 and the bottom edge row 4, both full length, so the top right and
  // bottom left corners take bottomRight.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd->m_hWnd) { Attach(::BeginPaint(hwnd_, &m_ps)); }

CPaintDC::~CPaintDC() {
  ::EndPaint(hwnd_, &m_ps);
  // EndPaint has already given the DC back; without this, ~CDC would pass it to DeleteDC.
  Detach();
}

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(hwnd_)); }

CClientDC::~CClientDC() { ::ReleaseDC(hwnd_, Detach()); }
