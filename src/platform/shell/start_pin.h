// The "StartPin" verb: a menu entry in the user's applications folder for a
// shell link's target, the running program (see LinkExec); none where the
// system's data folders ($XDG_DATA_DIRS) already hold an entry of its id.
#pragma once

#include <string>

namespace shell {
// ShellExecuteA's result for the verb on `linkPath` (a platform path).
int PinToStart(const std::string& linkPath);
}  // namespace shell
