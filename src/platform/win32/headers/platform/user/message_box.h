// On Windows the platform's own API.
#pragma once

#include "platform/win32/windows_api.h"
