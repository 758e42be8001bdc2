// Artwork at a whole factor of its size: each pixel becomes factor x factor
// pixels of its colour (and transparency), never blurred, as the desktops
// draw an application's pixels at their whole scales.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

// New objects the caller owns; NULL when the source is none or memory fails.
// A factor of 1 gives a copy.
HBITMAP ScaledBitmap(HBITMAP bitmap, int factor);
HICON ScaledIcon(HICON icon, int factor);
HRGN ScaledRegion(HRGN region, int factor);
