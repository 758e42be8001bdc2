// On Windows the platform's own shell: links, special folders, ShellExecuteA.
#pragma once

#include "win32/windows_api.h"

#include <shlobj.h>
