// On Windows the platform's own ShellExecuteA.
#pragma once

#include "win32/windows_api.h"
