#include "browser/engine/browser_control/control_site.h"

#include "browser/engine/browser_control/platform_ids.h"

namespace browser::control {
namespace {

// The in-place frame: the pane's top-level window. The launcher gives the
// page no menus, toolbars or border space of its own.
class InPlaceFrame final : public ComObject<IOleInPlaceFrame> {
 public:
  explicit InPlaceFrame(HWND pane) : pane_(pane) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    bool ours = iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceUIWindow ||
                iid == IID_IOleInPlaceFrame;
    return Offer(out, ours ? static_cast<IOleInPlaceFrame*>(this) : nullptr);
  }
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = ::GetAncestor(pane_, GA_ROOT);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBorder(RECT*) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(const BORDERWIDTHS*) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(const BORDERWIDTHS*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, WORD) override { return S_FALSE; }

 private:
  ~InPlaceFrame() override = default;
  HWND pane_;
};

}  // namespace

ControlSite::ControlSite(HWND pane, SiteOwner* owner) : pane_(pane), owner_(owner) {
  frame_.Attach(new InPlaceFrame(pane));
}

HRESULT ControlSite::QueryInterface(REFIID iid, void** out) {
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) return Offer(out, static_cast<IOleClientSite*>(this));
  if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) return Offer(out, static_cast<IOleInPlaceSite*>(this));
  if (iid == IID_IDocHostUIHandler) return Offer(out, static_cast<IDocHostUIHandler*>(this));
  if (iid == kIidDocHostShowUI) return Offer(out, static_cast<IDocHostShowUI*>(this));
  if (iid == IID_IOleCommandTarget) return Offer(out, static_cast<IOleCommandTarget*>(this));
  if (iid == IID_IDispatch) return Offer(out, static_cast<IDispatch*>(this));
  return Offer<IUnknown>(out, nullptr);
}

HRESULT ControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

HRESULT ControlSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT ControlSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = pane_;
  return S_OK;
}

// The control fills the pane; the pane keeps it at its size (control_engine.cpp).
HRESULT ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                      RECT* clip, OLEINPLACEFRAMEINFO* info) {
  if (!frame || !document || !position || !clip || !info) return E_POINTER;
  *frame = frame_.Get();
  frame_->AddRef();
  *document = nullptr;
  ::GetClientRect(pane_, position);
  *clip = *position;
  info->cb = sizeof *info;
  info->fMDIApp = FALSE;
  info->hwndFrame = ::GetAncestor(pane_, GA_ROOT);
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

// The control asks for another place: it stays where the pane puts it.
HRESULT ControlSite::OnPosRectChange(const RECT*) { return S_OK; }

}  // namespace browser::control
