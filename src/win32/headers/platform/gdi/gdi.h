// On Windows the platform's own API.
#pragma once

#include "win32/windows_api.h"
