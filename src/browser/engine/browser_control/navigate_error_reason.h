// The words for a failed navigation's status, as the control reports it:
// an HTTP status, or one of its failures (the reason a fault page shows and
// the line on stderr names).
#pragma once

#include <string>

#include "win32/windows_api.h"

namespace browser::control {

std::string NavigateErrorReason(LONG status);

}  // namespace browser::control
