// The in-process classes the layer can make are the shell's (the shell link is
// the one), so CoCreateInstance lives here rather than under com/, which the
// shell builds on.
#include "platform/base/fault_points.h"
#include "platform/com/com.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_link.h"

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (fault::CallFails(fault::Point::ComCreateInstance)) return REGDB_E_CLASSNOTREG;
  if (!com::ThreadInitialized()) return static_cast<HRESULT>(0x800401F0u);  // CO_E_NOTINITIALIZED
  if (outer) return static_cast<HRESULT>(0x80040110u);  // CLASS_E_NOAGGREGATION
  if (!(context & CLSCTX_INPROC_SERVER) || !(clsid == CLSID_ShellLink)) return REGDB_E_CLASSNOTREG;
  IUnknown* link = shell::NewShellLink();
  HRESULT hr = link->QueryInterface(iid, out);
  link->Release();
  return hr;
}
