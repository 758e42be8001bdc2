// On Windows the platform's own dialog manager.
#pragma once

#include "win32/windows_api.h"
