// The desktop entry beside a shell link on the desktop.
#pragma once

#include <string>

#include "platform/shell/shell.h"

namespace shell {
// After `link` was saved at `linkPath` (a file-system path): when that is the
// desktop folder, the executable desktop entry "<name>.desktop" beside it runs
// the same target with the same arguments; when no entry can run exactly
// that (see LinkExec), an old entry of that name is removed.
void UpdateDesktopLauncher(const std::string& linkPath, const LinkFile& link);
}  // namespace shell
