// The shell link object behind CLSID_ShellLink, for CoCreateInstance and the
// shell's own reading of links.
#pragma once

#include "platform/com/com.h"

namespace shell {
// A new, empty link with one reference, as IUnknown.
IUnknown* NewShellLink();
// Link objects alive: each reference released leaves none.
int LiveShellLinks();
}  // namespace shell
