// A stand-in for the WebBrowser control's side of its events: each event
// fired at an event sink through IDispatch::Invoke, with the arguments laid
// out as the control lays them out (last first; addresses and frame names
// as VARIANTs by reference holding a BSTR, post data as a VARIANT by
// reference to a VARIANT by reference, cancel as a VARIANT_BOOL by
// reference), so a test sees what the sink reads from the real control.
#pragma once

#include <exdispid.h>

#include <string>
#include <vector>

#include "win32/bstr.h"
#include "win32/windows_api.h"

namespace control_test {

using win32::Bstr;

inline VARIANT Text(BSTR text) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = text;
  return v;
}

inline VARIANT ByReference(VARIANT* to) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_VARIANT | VT_BYREF;
  v.pvarVal = to;
  return v;
}

inline VARIANT Dispatch(IDispatch* window) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = window;
  return v;
}

inline VARIANT Number(LONG n) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

inline VARIANT Flag(bool value) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

inline VARIANT CancelOut(VARIANT_BOOL* cancel) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_BOOL | VT_BYREF;
  v.pboolVal = cancel;
  return v;
}

class EventSource {
 public:
  explicit EventSource(IDispatch* sink) : sink_(sink) {}

  // Each returns the cancel the sink leaves (false where the event has none).
  bool BeforeNavigate2(IDispatch* window, const std::string& url) {
    Bstr address(url);
    VARIANT urlValue = Text(address.get()), flags = Number(0), frame = Text(nullptr), headers = Text(nullptr);
    VARIANT empty;
    ::VariantInit(&empty);
    VARIANT postData = ByReference(&empty);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Fire(DISPID_BEFORENAVIGATE2, {Dispatch(window), ByReference(&urlValue), ByReference(&flags), ByReference(&frame),
                                  ByReference(&postData), ByReference(&headers), CancelOut(&cancel)});
    return cancel != VARIANT_FALSE;
  }
  void NavigateComplete2(IDispatch* window, const std::string& url) { Completed(DISPID_NAVIGATECOMPLETE2, window, url); }
  void DocumentComplete(IDispatch* window, const std::string& url) { Completed(DISPID_DOCUMENTCOMPLETE, window, url); }
  void StatusTextChange(const std::string& text) {
    Bstr value(text);
    Fire(DISPID_STATUSTEXTCHANGE, {Text(value.get())});
  }
  bool NewWindow3(const std::string& url, const std::string& context, DWORD flags) {
    Bstr address(url), from(context);
    IDispatch* window = nullptr;
    VARIANT newWindow;
    ::VariantInit(&newWindow);
    newWindow.vt = VT_DISPATCH | VT_BYREF;
    newWindow.ppdispVal = &window;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT flagsValue;
    ::VariantInit(&flagsValue);
    flagsValue.vt = VT_UI4;
    flagsValue.ulVal = flags;
    Fire(DISPID_NEWWINDOW3, {newWindow, CancelOut(&cancel), flagsValue, Text(from.get()), Text(address.get())});
    return cancel != VARIANT_FALSE;
  }
  bool NavigateError(IDispatch* window, const std::string& url, LONG status) {
    Bstr address(url);
    VARIANT urlValue = Text(address.get()), frame = Text(nullptr), statusValue = Number(status);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Fire(DISPID_NAVIGATEERROR, {Dispatch(window), ByReference(&urlValue), ByReference(&frame),
                                ByReference(&statusValue), CancelOut(&cancel)});
    return cancel != VARIANT_FALSE;
  }
  bool FileDownload(bool activeDocument) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Fire(DISPID_FILEDOWNLOAD, {Flag(activeDocument), CancelOut(&cancel)});
    return cancel != VARIANT_FALSE;
  }
  // Before Internet Explorer 6 SP1 the event had its cancel alone.
  bool FileDownloadWithCancelAlone() {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Fire(DISPID_FILEDOWNLOAD, {CancelOut(&cancel)});
    return cancel != VARIANT_FALSE;
  }
  bool WindowClosing(bool childWindow) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    Fire(DISPID_WINDOWCLOSING, {Flag(childWindow), CancelOut(&cancel)});
    return cancel != VARIANT_FALSE;
  }

  // Arguments in their declared order, laid out as the control does.
  HRESULT Fire(DISPID dispid, std::vector<VARIANT> declared) {
    std::vector<VARIANT> laidOut(declared.rbegin(), declared.rend());
    DISPPARAMS params{laidOut.data(), nullptr, static_cast<UINT>(laidOut.size()), 0};
    return sink_->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }

 private:
  void Completed(DISPID dispid, IDispatch* window, const std::string& url) {
    Bstr address(url);
    VARIANT urlValue = Text(address.get());
    Fire(dispid, {Dispatch(window), ByReference(&urlValue)});
  }

  IDispatch* sink_;
};

}  // namespace control_test
