// An object of ours behind one or more COM interfaces, with one reference
// count for all of them; deleted with its last reference. Our interfaces that
// derive from IDispatch are reached through their vtables, never by name, so
// the dispatch calls answer that they are not there. One copy for both
// builds: the interfaces are the platform's on Windows, our layer's on Linux.
#pragma once

#include <atomic>

#include "platform/com/com.h"

template <class... Interfaces>
class ComObject : public Interfaces... {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG remaining = --count_;
    if (remaining == 0) delete this;
    return remaining;
  }

  // Override IDispatch's members where an interface has them.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

  // QueryInterface's answer: `match` is the interface asked for, or null
  // when the object does not have it.
  template <class Interface>
  static HRESULT Offer(void** out, Interface* match) {
    if (!out) return E_POINTER;
    *out = match;
    if (!match) return E_NOINTERFACE;
    match->AddRef();
    return S_OK;
  }

 private:
  std::atomic<ULONG> count_{1};
};
