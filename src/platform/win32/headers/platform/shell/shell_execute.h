// On Windows the platform's own ShellExecuteA.
#pragma once

#include "platform/win32/windows_api.h"
