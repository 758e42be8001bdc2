/*
 * Hands out one temporary CDC per handle from a shared table, and carries the drawing calls that
 * take more than one platform call. FromHandle fills the table and DeleteTempMap empties it, after
 * which pointers to those wrappers are invalid. A temporary wrapper does not delete its DC, while
 * any other CDC does so in DeleteDC or its destructor.
 */
#include "framework/afx_dc.h"

#include <algorithm>
#include <map>
#include <memory>

// Wrappers FromHandle made for DCs nobody wrapped; freed when the loop is idle.
struct TemporaryDcs {
  std::map<HDC, std::unique_ptr<CDC>> dcs;

  static TemporaryDcs& Get() {
    static TemporaryDcs maps;
    return maps;
  }

  CDC* Dc(HDC handle) {
    auto& slot = dcs[handle];
    // A new slot holds null, so a repeated handle gets the same wrapper until Clear.
    if (!slot) {
      slot = std::make_unique<CDC>();
      slot->m_hDC = handle;
      slot->temporary_ = true;
    }
    return slot.get();
  }

  void Clear() {
    for (auto& [h, d] : dcs) d->m_hDC = nullptr;
    dcs.clear();
  }
};

void CDC::DeleteTempMap() { TemporaryDcs::Get().Clear(); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CDC::~CDC() {
  if (m_hDC && !temporary_) ::DeleteDC(Detach());
}

BOOL CDC::DeleteDC() {
  if (!m_hDC || temporary_) return FALSE;
  // Detach empties m_hDC first, so a second call returns FALSE and the destructor has nothing left
  // to delete.
  return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) { return hdc ? TemporaryDcs::Get().Dc(hdc) : nullptr; }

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
  // The top and left strips stop one pixel short, leaving the top right and bottom left corners to
  // the other colour.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // With left 10 and right 30, x + cx is 30 and the extent -1 spans 29 to 30, so the edge stays
  // inside the rectangle.
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}
