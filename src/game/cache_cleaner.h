// Empties the browser's URL cache, all but the cookies. TRUE when the
// enumeration ran to its end.
#pragma once

#include "platform/base/win_types.h"

BOOL ClearBrowserCache();
