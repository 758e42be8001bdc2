#include "framework/afx_gdi_objects.h"

#include <map>
#include <memory>

#include "platform/resources/resources.h"

// Wrappers FromHandle made for handles nobody wrapped; freed when the loop is idle.
struct TemporaryGdiObjects {
  std::map<HGDIOBJ, std::unique_ptr<CGdiObject>> objects;

  static TemporaryGdiObjects& Get() {
    static TemporaryGdiObjects maps;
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

  CGdiObject* Object(HGDIOBJ handle) {
    auto& slot = objects[handle];
    if (!slot) {
      slot = MakeFor(handle);
      slot->m_hObject = handle;
      slot->temporary_ = true;
    }
    return slot.get();
  }

  void Clear() {
    for (auto& [h, o] : objects) o->m_hObject = nullptr;
    objects.clear();
  }
};

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
  return object ? TemporaryGdiObjects::Get().Object(object) : nullptr;
}

void CGdiObject::DeleteTempMap() { TemporaryGdiObjects::Get().Clear(); }

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(id))); }
