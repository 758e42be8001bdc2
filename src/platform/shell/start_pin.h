// The "StartPin" verb: a menu entry in the user's applications folder for a
// shell link's target.
#pragma once

#include <string>

namespace shell {
// ShellExecuteA's result for the verb on `linkPath` (a platform path).
int PinToStart(const std::string& linkPath);
}  // namespace shell
