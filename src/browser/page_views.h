// What the login page view and the game page view share.
#pragma once

#include "framework/afx_dc.h"

// WM_ERASEBKGND of both views: the browser covers the whole client area, so
// nothing is painted and the background counts as erased.
inline BOOL EraseNothing(CDC*) { return TRUE; }
