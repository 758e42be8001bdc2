// What MSHTML asks of the control's site: the host's flags for a document,
// its message boxes, the context menu, the keys, the commands it hands the
// host (print, script errors) and what a page may download and run.
#include <docobj.h>
#include <mshtmdid.h>

#include "browser/engine/browser_control/control_site.h"
#include "browser/engine/browser_control/page_menu.h"
#include "browser/engine/browser_control/platform_ids.h"
#include "browser/engine/browser_control/refused_keys.h"

namespace browser::control {
namespace {

// Pictures, videos and sounds load; a page may neither install nor run
// ActiveX controls or Java applets, which would run programs of their own.
constexpr LONG kDownloadControl =
    DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS | DLCTL_NO_JAVA | DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_RUNACTIVEXCTLS;

bool IsPrintCommand(DWORD command) {
  switch (command) {
    case OLECMDID_PRINT:
    case OLECMDID_PRINTPREVIEW:
    case OLECMDID_PAGESETUP:
    case OLECMDID_SHOWPAGESETUP:
    case OLECMDID_SHOWPRINT:
    case OLECMDID_PRINT2:
    case OLECMDID_PRINTPREVIEW2: return true;
    default: return false;
  }
}

}  // namespace

HRESULT ControlSite::ShowContextMenu(DWORD, POINT* at, IUnknown* commands, IDispatch*) {
  Microsoft::WRL::ComPtr<IOleCommandTarget> target;
  if (at && commands) commands->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(target.GetAddressOf()));
  if (target) ShowPageMenu(pane_, *at, target.Get());
  return S_OK;  // the control shows no menu of its own
}

HRESULT ControlSite::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  info->dwFlags |= owner_ ? owner_->HostFlags() : 0;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

HRESULT ControlSite::TranslateAccelerator(MSG* msg, const GUID*, DWORD) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return S_FALSE;
  bool control = ::GetKeyState(VK_CONTROL) < 0;
  bool alt = msg->message == WM_SYSKEYDOWN || ::GetKeyState(VK_MENU) < 0;
  return IsRefusedKey(static_cast<UINT>(msg->wParam), control, alt) ? S_OK : S_FALSE;
}

HRESULT ControlSite::GetOptionKeyPath(LPOLESTR* key, DWORD) {
  if (key) *key = nullptr;
  return S_FALSE;
}

HRESULT ControlSite::GetDropTarget(IDropTarget*, IDropTarget** target) {
  if (target) *target = nullptr;
  return E_NOTIMPL;
}

// Pages get no object of the launcher's (window.external).
HRESULT ControlSite::GetExternal(IDispatch** external) {
  if (external) *external = nullptr;
  return S_FALSE;
}

HRESULT ControlSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

HRESULT ControlSite::FilterDataObject(IDataObject*, IDataObject** out) {
  if (out) *out = nullptr;
  return S_FALSE;
}

HRESULT ControlSite::ShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD type, LPOLESTR, DWORD, LRESULT* result) {
  LRESULT answer = 0;
  if (!owner_ || !owner_->AnswerMessage(type, answer)) return S_FALSE;  // MSHTML shows it
  if (result) *result = answer;
  return S_OK;
}

HRESULT ControlSite::QueryStatus(const GUID*, ULONG, OLECMD[], OLECMDTEXT*) { return OLECMDERR_E_UNKNOWNGROUP; }

// A script error never reaches the player (the page's scripts go on), and
// the launcher prints nothing.
HRESULT ControlSite::Exec(const GUID* group, DWORD command, DWORD, VARIANT*, VARIANT* out) {
  if (!group || *group != kCgidDocHostCommandHandler) return OLECMDERR_E_UNKNOWNGROUP;
  if (command == OLECMDID_SHOWSCRIPTERROR) {
    if (out) {
      ::VariantClear(out);
      out->vt = VT_BOOL;
      out->boolVal = VARIANT_TRUE;
    }
    return S_OK;
  }
  if (IsPrintCommand(command)) {
    ::OutputDebugStringA("print refused");
    return S_OK;
  }
  return OLECMDERR_E_NOTSUPPORTED;
}

HRESULT ControlSite::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
  if (dispid != DISPID_AMBIENT_DLCONTROL || !(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
  ::VariantClear(result);
  result->vt = VT_I4;
  result->lVal = kDownloadControl;
  return S_OK;
}

}  // namespace browser::control
