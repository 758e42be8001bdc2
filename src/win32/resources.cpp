// The executable's own resources, for the framework.
#include "platform/resources/resources.h"

HINSTANCE AfxGetResourceHandle() { return ::GetModuleHandleA(nullptr); }

namespace resources {

// The pointer leads into the executable's own loaded image: the caller frees nothing, and it stays
// valid as long as the program runs.
const DLGTEMPLATE* DialogTemplateOf(UINT id) {
  HMODULE module = AfxGetResourceHandle();
  HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), RT_DIALOG);
  if (!found) return nullptr;
  HGLOBAL loaded = ::LoadResource(module, found);
  return loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
}

}  // namespace resources
