// CoInitialize and friends live here because the build compiles this folder;
// the shell link is the one class the layer can create.
#include "platform/com/com.h"

#include "platform/base/fault_points.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_link.h"

namespace {
thread_local int initCount = 0;
}

HRESULT CoInitialize(LPVOID) {
  if (fault::CallFails(fault::Point::ComInitialize)) return E_FAIL;
  return initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  if (initCount > 0) --initCount;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (fault::CallFails(fault::Point::ComCreateInstance)) return REGDB_E_CLASSNOTREG;
  if (initCount == 0) return static_cast<HRESULT>(0x800401F0u);  // CO_E_NOTINITIALIZED
  if (outer) return static_cast<HRESULT>(0x80040110u);  // CLASS_E_NOAGGREGATION
  if (!(context & CLSCTX_INPROC_SERVER) || !(clsid == CLSID_ShellLink)) return REGDB_E_CLASSNOTREG;
  IUnknown* link = shell::NewShellLink();
  HRESULT hr = link->QueryInterface(iid, out);
  link->Release();
  return hr;
}
