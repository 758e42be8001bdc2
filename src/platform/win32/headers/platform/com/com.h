// On Windows the platform's own COM, and our helper for objects behind it.
#pragma once

#include "platform/win32/com_object.h"
#include "platform/win32/windows_api.h"
