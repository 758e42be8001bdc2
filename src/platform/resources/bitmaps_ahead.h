// The large built-in bitmaps (a window's artwork and its mask), decoded on a
// thread of their own from the start, beside the first window's making: by
// the time its dialog asks for them they are ready, and the first frame does
// not wait for their decoding.
#pragma once

#include "platform/base/win_types.h"

namespace resources {

// Starts the decoding, once; from the windows' thread.
void DecodeLargeBitmapsAhead();
// The bitmap of resource `id` made from its decoding ahead, the first time it
// is asked for (waiting for the decoding if it is under way); nullptr when it
// was not decoded ahead, is taken, or failed (the caller decodes it then).
HBITMAP TakeBitmapDecodedAhead(UINT id);

}  // namespace resources
