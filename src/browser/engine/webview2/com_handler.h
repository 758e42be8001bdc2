// WebView2's completion and event handlers as our own COM objects: one
// template for every handler interface (each has one Invoke), calling a
// function of ours. The SDK's helpers for this need WRL, which mingw lacks.
#pragma once

#include <wrl/client.h>

#include <functional>
#include <utility>

#include "browser/engine/webview2/webview2_sdk.h"
#include "common/com_object.h"

namespace browser::webview2 {

template <class Interface, const IID& kIid, class Method = decltype(&Interface::Invoke)>
class Handler;

template <class Interface, const IID& kIid, class... Args>
class Handler<Interface, kIid, HRESULT (Interface::*)(Args...)> final : public ComObject<Interface> {
 public:
  explicit Handler(std::function<HRESULT(Args...)> invoke) : invoke_(std::move(invoke)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return ComObject<Interface>::Offer(out, iid == IID_IUnknown || iid == kIid ? static_cast<Interface*>(this) : nullptr);
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return invoke_ ? invoke_(args...) : S_OK; }

 private:
  std::function<HRESULT(Args...)> invoke_;
};

// A new handler of `Interface` (whose IID is `kIid`) calling `invoke`.
template <class Interface, const IID& kIid, class Invoke>
Microsoft::WRL::ComPtr<Interface> MakeHandler(Invoke invoke) {
  Microsoft::WRL::ComPtr<Interface> handler;
  handler.Attach(new Handler<Interface, kIid>(std::move(invoke)));
  return handler;
}

// `from`'s interface `iid` in `to` (ComPtr::As needs __uuidof, which the
// SDK's header leaves undeclared for mingw: its IID_ constants name them).
template <class To, class From>
HRESULT Query(From* from, const IID& iid, Microsoft::WRL::ComPtr<To>& to) {
  if (!from) return E_POINTER;
  return from->QueryInterface(iid, reinterpret_cast<void**>(to.ReleaseAndGetAddressOf()));
}

// A string the SDK handed over (CoTaskMemAlloc'd UTF-16), as UTF-8; freed.
std::string TakeString(LPWSTR text);

}  // namespace browser::webview2
