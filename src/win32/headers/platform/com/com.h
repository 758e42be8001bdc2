// On Windows the platform's own COM.
#pragma once

#include "win32/windows_api.h"
