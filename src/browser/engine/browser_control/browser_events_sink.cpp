#include "browser/engine/browser_control/browser_events_sink.h"

#include <exdisp.h>
#include <exdispid.h>

#include <optional>

#include "win32/text_encoding.h"

namespace browser::control {
namespace {

// One event's arguments in their declared order (the control lays them out
// last first).
class Arguments {
 public:
  explicit Arguments(const DISPPARAMS& params) : params_(params) {}
  UINT Count() const { return params_.cArgs; }

  // A string, directly or through a VARIANT by reference; none given counts
  // as empty. Anything else (an item list of the shell) is no text.
  std::optional<std::string> Text(UINT index) const {
    const VARIANT& v = Value(index);
    if (v.vt == VT_BSTR) return win32::Utf8(v.bstrVal ? v.bstrVal : L"");
    if (v.vt == (VT_BSTR | VT_BYREF) && v.pbstrVal) return win32::Utf8(*v.pbstrVal ? *v.pbstrVal : L"");
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) return std::string();
    return std::nullopt;
  }
  std::optional<IDispatch*> Dispatch(UINT index) const {
    const VARIANT& v = Value(index);
    if (v.vt == VT_DISPATCH) return v.pdispVal;
    if (v.vt == VT_UNKNOWN) return static_cast<IDispatch*>(nullptr);  // no browser object of a window
    return std::nullopt;
  }
  std::optional<LONG> Number(UINT index) const {
    const VARIANT& v = Value(index);
    switch (v.vt) {
      case VT_I4: return v.lVal;
      case VT_UI4: return static_cast<LONG>(v.ulVal);
      case VT_INT: return v.intVal;
      case VT_UINT: return static_cast<LONG>(v.uintVal);
      case VT_I4 | VT_BYREF: return v.plVal ? std::optional<LONG>(*v.plVal) : std::nullopt;
      default: return std::nullopt;
    }
  }
  std::optional<bool> Flag(UINT index) const {
    const VARIANT& v = Value(index);
    if (v.vt == VT_BOOL) return v.boolVal != VARIANT_FALSE;
    return std::nullopt;
  }
  // The answer the control reads back after the call.
  VARIANT_BOOL* Cancel(UINT index) const {
    const VARIANT& v = Value(index);
    return v.vt == (VT_BOOL | VT_BYREF) ? v.pboolVal : nullptr;
  }

 private:
  // Values the control passes as a VARIANT by reference are read through it.
  const VARIANT& Value(UINT index) const {
    const VARIANT& v = params_.rgvarg[params_.cArgs - 1 - index];
    return v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal ? *v.pvarVal : v;
  }

  const DISPPARAMS& params_;
};

// Runs `decide` with the control's cancel as a bool and writes the answer back.
template <class Decide>
void Answer(VARIANT_BOOL* cancel, Decide decide) {
  bool value = *cancel != VARIANT_FALSE;
  decide(value);
  *cancel = value ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

HRESULT BrowserEventsSink::QueryInterface(REFIID iid, void** out) {
  bool ours = iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2;
  return Offer(out, ours ? static_cast<IDispatch*>(this) : nullptr);
}

HRESULT BrowserEventsSink::Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                  UINT*) {
  if (!params || (params->cArgs && !params->rgvarg)) return E_INVALIDARG;
  if (!events_) return S_OK;
  // Nothing may be thrown through the control.
  try {
    Dispatch(dispid, *params);
  } catch (...) {
    return E_FAIL;
  }
  return S_OK;
}

// Events whose arguments do not have their declared layout are not passed
// on, but a navigation whose address cannot be read is not let through.
void BrowserEventsSink::Dispatch(DISPID dispid, const DISPPARAMS& params) {
  Arguments args(params);
  switch (dispid) {
    case DISPID_BEFORENAVIGATE2: {  // pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel
      VARIANT_BOOL* cancel = args.Count() == 7 ? args.Cancel(6) : nullptr;
      if (!cancel) return;
      auto window = args.Dispatch(0);
      auto url = args.Text(1);
      if (!window || !url) {
        *cancel = VARIANT_TRUE;
        return;
      }
      Answer(cancel, [&](bool& c) { events_->BeforeNavigate(*window, *url, c); });
      return;
    }
    case DISPID_NAVIGATECOMPLETE2:  // pDisp, URL
    case DISPID_DOCUMENTCOMPLETE: {
      if (args.Count() != 2) return;
      auto window = args.Dispatch(0);
      auto url = args.Text(1);
      if (!window || !url) return;
      if (dispid == DISPID_NAVIGATECOMPLETE2)
        events_->NavigateComplete(*window, *url);
      else
        events_->DocumentComplete(*window, *url);
      return;
    }
    case DISPID_STATUSTEXTCHANGE: {  // Text
      auto text = args.Count() == 1 ? args.Text(0) : std::nullopt;
      if (text) events_->StatusTextChange(*text);
      return;
    }
    case DISPID_NEWWINDOW3: {  // ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl
      VARIANT_BOOL* cancel = args.Count() == 5 ? args.Cancel(1) : nullptr;
      if (!cancel) return;
      auto flags = args.Number(2);
      auto context = args.Text(3);
      auto url = args.Text(4);
      if (!flags || !context || !url) {
        *cancel = VARIANT_TRUE;
        return;
      }
      Answer(cancel, [&](bool& c) { events_->NewWindow(*url, *context, static_cast<DWORD>(*flags), c); });
      return;
    }
    case DISPID_NAVIGATEERROR: {  // pDisp, URL, TargetFrameName, StatusCode, Cancel
      VARIANT_BOOL* cancel = args.Count() == 5 ? args.Cancel(4) : nullptr;
      if (!cancel) return;
      auto window = args.Dispatch(0);
      auto url = args.Text(1);
      auto status = args.Number(3);
      if (!window || !url || !status) return;
      Answer(cancel, [&](bool& c) { events_->NavigateError(*window, *url, *status, c); });
      return;
    }
    case DISPID_FILEDOWNLOAD: {  // ActiveDocument, Cancel (before Internet Explorer 6 SP1: Cancel alone)
      VARIANT_BOOL* cancel = args.Count() >= 1 ? args.Cancel(args.Count() - 1) : nullptr;
      if (!cancel || args.Count() > 2) return;
      bool active = args.Count() == 2 && args.Flag(0).value_or(false);
      Answer(cancel, [&](bool& c) { events_->FileDownload(active, c); });
      return;
    }
    case DISPID_WINDOWCLOSING: {  // IsChildWindow, Cancel
      VARIANT_BOOL* cancel = args.Count() == 2 ? args.Cancel(1) : nullptr;
      if (!cancel) return;
      bool child = args.Flag(0).value_or(false);
      Answer(cancel, [&](bool& c) { events_->WindowClosing(child, c); });
      return;
    }
    default: return;
  }
}

}  // namespace browser::control
