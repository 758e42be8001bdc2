// On Windows the module's resources are the executable's own, built from the
// resource script; what the framework adds is named here.
#pragma once

#include "win32/windows_api.h"

HINSTANCE AfxGetResourceHandle();

namespace resources {

// The dialog template resource `id` of the executable, or nullptr.
const DLGTEMPLATE* DialogTemplateOf(UINT id);

}  // namespace resources
